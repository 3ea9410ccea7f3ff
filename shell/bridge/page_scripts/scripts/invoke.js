// The sender of bridge messages. Built once per process; the invoke key lives only in this closure, so
// turning any of the bridge's functions into text does not reveal it.
//
// Page code runs after this script and may replace any global or prototype member. So everything
// that meets the key or an answer is taken here, at document creation, and called as taken: methods
// through `Function.prototype.call` bound now, never looked up again on their objects. Values that
// the engine reads member by member (fetch's init and its headers) have no prototype, so a getter on
// `Object.prototype` learns nothing from them. The key never passes through a serialisation that can
// meet a page's object; it is joined to the message text afterwards. Strict mode keeps the page's own
// functions that the bridge runs (a getter in the arguments, a toJSON, an iterator) from climbing to
// these functions through `caller` or a stack trace's call sites.
(function () {
  'use strict';
  const invoke_key = $$invoke_key$$;
  const request_channel_base = $$request_channel_base$$;
  // Where the engine cannot tell which document made a request, the document's own token from the
  // engine, read now, before the page's scripts run; null where the engine tells it itself.
  const document_token = $$document_token$$;
  const invoke_key_field = $$invoke_key_field$$;
  const to_ipc_hook = $$to_ipc_hook$$;
  const internals = window[$$internals_object$$];
  const message_channel = window.ipc;

  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const fetch_ = window.fetch;
  const Headers_ = window.Headers;
  const headers_for_each = uncurry(Headers.prototype.forEach);
  const headers_get = uncurry(Headers.prototype.get);
  const response_headers = uncurry(Object.getOwnPropertyDescriptor(Response.prototype, 'headers').get);
  const response_json = uncurry(Response.prototype.json);
  const response_text = uncurry(Response.prototype.text);
  const response_array_buffer = uncurry(Response.prototype.arrayBuffer);
  const promise_then = uncurry(Promise.prototype.then);
  const string_slice = uncurry(String.prototype.slice);
  const string_split = uncurry(String.prototype.split);
  const string_trim = uncurry(String.prototype.trim);
  const string_to_lower_case = uncurry(String.prototype.toLowerCase);
  const stringify = JSON.stringify;
  const encode_uri_component = encodeURIComponent;
  const is_array = Array.isArray;
  const object_keys = Object.keys;
  const object_from_entries = Object.fromEntries;
  const object_create = Object.create;
  const Map_ = Map;
  const Uint8Array_ = Uint8Array;
  const ArrayBuffer_ = ArrayBuffer;
  const Number_ = Number;
  const String_ = String;
  const Boolean_ = Boolean;
  const TypeError_ = TypeError;
  const Array_ = Array;

  // A string meets no toJSON and no replacer, so serialising the key here shows it to nobody.
  const key_member = stringify(invoke_key_field) + ':' + stringify(invoke_key);
  // The request's header record holds names as the engine's Headers gives them: lower case.
  const callback_header = string_to_lower_case($$callback_header$$);
  const error_header = string_to_lower_case($$error_header$$);
  const invoke_key_header = string_to_lower_case($$invoke_key_header$$);
  const document_header = string_to_lower_case($$document_header$$);
  const outcome_header = $$outcome_header$$;

  // Once the request channel has failed, it stays failed until the page goes away: a blocked scheme
  // or a refusing content-security policy does not come back on its own.
  let request_channel_failed = false;

  // A service worker is shown every request of the documents it controls, headers and all, so the
  // request channel would hand it the key. While a worker controls this document the bridge sends
  // over the message channel, which no worker can observe. The getters are taken now, before page
  // code could make them lie, and asked at every call: a worker may take a running page over.
  const under_service_worker = (function () {
    // Outside a secure context there are no service workers at all.
    if (typeof ServiceWorkerContainer !== 'function') return () => false;
    try {
      const getter = (prototype, name) => uncurry(Object.getOwnPropertyDescriptor(prototype, name).get);
      const container = getter(Navigator.prototype, 'serviceWorker')(navigator);
      const controller = getter(ServiceWorkerContainer.prototype, 'controller');
      return () => controller(container) !== null;
    } catch (_) {
      // The engine refuses the container to a sandboxed document of an opaque origin, and no
      // worker ever controls one.
      return () => false;
    }
  })();

  // The records the JSON writer gets in place of a page's objects. Their one prototype is the
  // bridge's own, empty and frozen, with none above it: no setter or toJSON of the page's meets
  // them, and a "__proto__" key stays a key. The engine makes and writes such records faster than
  // objects whose prototype is taken away, and a record made with a null prototype is a dictionary
  // that its JSON writer walks several times slower still.
  const record_prototype = Object.freeze(object_create(null));
  function new_record() {
    return object_create(record_prototype);
  }

  // A plain loop: Array.from walks a byte array through its iterator, several times slower.
  function number_list(bytes) {
    const length = bytes.length;
    const list = new Array_(length);
    for (let at = 0; at < length; at++) list[at] = bytes[at];
    return list;
  }

  // What the JSON writer gets instead of a page's value: maps as objects, byte arrays and buffers
  // as number lists, objects with the IPC hook as what the hook gives.
  function ipc_value(value) {
    if (value instanceof Map_) return object_from_entries(value);
    if (value instanceof Uint8Array_) return number_list(value);
    if (value instanceof ArrayBuffer_) return number_list(new Uint8Array_(value));
    if (typeof value[to_ipc_hook] === 'function') return value[to_ipc_hook]();
    return value;
  }

  // Makes a page's value ready for the JSON writer in one walk, doing what the writer itself does
  // first (toJSON) and then the conversions above, at every depth, each property read once. The
  // writer then runs without a replacer: calling one for every value of a large list costs far
  // more than writing it. Lists and objects are copied; objects as records (above).
  function json_ready(value, key, ancestors) {
    if (value === null || typeof value !== 'object') return value;
    if (typeof value.toJSON === 'function') value = value.toJSON(key);
    if (value === null || typeof value !== 'object') return value;
    value = ipc_value(value);
    if (value === null || typeof value !== 'object') return value;
    if (value instanceof Number_ || value instanceof String_ || value instanceof Boolean_) return value;
    for (let at = 0; at < ancestors.length; at++) {
      if (ancestors[at] === value) throw new TypeError_('Converting circular structure to JSON');
    }
    ancestors[ancestors.length] = value;
    let ready;
    if (is_array(value)) {
      const length = value.length;
      ready = new Array_(length);
      for (let at = 0; at < length; at++) {
        const item = value[at];
        ready[at] = item === null || typeof item !== 'object' ? item : json_ready(item, '' + at, ancestors);
      }
    } else {
      ready = new_record();
      const keys = object_keys(value);
      for (let at = 0; at < keys.length; at++) {
        ready[keys[at]] = json_ready(value[keys[at]], keys[at], ancestors);
      }
    }
    ancestors.length -= 1;
    return ready;
  }

  function json_text(value, key) {
    return stringify(json_ready(value, key, []));
  }

  function encode_payload(payload) {
    if (payload instanceof ArrayBuffer) {
      return { content_type: 'application/octet-stream', body: new Uint8Array(payload) };
    }
    if (ArrayBuffer.isView(payload)) {
      const bytes = new Uint8Array(payload.buffer, payload.byteOffset, payload.byteLength);
      return { content_type: 'application/octet-stream', body: bytes };
    }
    if (Array.isArray(payload)) {
      return { content_type: 'application/octet-stream', body: new Uint8Array(payload) };
    }
    return { content_type: 'application/json', body: json_text(payload, '') };
  }

  // The page's parts are serialised without the key, so its toJSON, replacer hook or getters see
  // only what the page gave; the key joins the finished object text as its last member. A text
  // that page code has turned into something other than an object goes without the key, and the
  // native side refuses it.
  // A message goes this way only when the request channel is not to carry it (it failed, or a
  // worker watches it), so the native side answers by script alone.
  // The envelope is the bridge's own record, its members made ready one by one: a toJSON or hook
  // that page code puts on Object.prototype never meets it, and the writer walks a fixed shape.
  function message_text(message) {
    const options = Object.assign({}, message.options, {
      customProtocolIpcBlocked: true,
    });
    // Each walk leaves the list of ancestors as it found it, so one list serves all of them.
    const ancestors = [];
    const envelope = new_record();
    envelope.cmd = json_ready(message.cmd, 'cmd', ancestors);
    envelope.callback = json_ready(message.callback, 'callback', ancestors);
    envelope.error = json_ready(message.error, 'error', ancestors);
    envelope.payload = json_ready(message.payload, 'payload', ancestors);
    envelope.options = json_ready(options, 'options', ancestors);
    const text = stringify(envelope);
    if (typeof text !== 'string' || text[0] !== '{' || text[text.length - 1] !== '}') return text;
    const head = string_slice(text, 0, -1);
    return head + (head === '{' ? '' : ',') + key_member + '}';
  }

  function send_over_message_channel(message) {
    message_channel.postMessage(message_text(message));
  }

  function fall_back(message, failure) {
    console.warn('Orvanta bridge: the request channel failed, falling back to the message channel:', failure);
    request_channel_failed = true;
    send_over_message_channel(message);
  }

  // The caller's headers first, the bridge's own over any of the same name; the engine's Headers
  // turns the caller's form (record, pairs or Headers) into lower-case names.
  function request_headers(message, content_type) {
    const headers = { __proto__: null };
    const extra = message.options && message.options.headers;
    if (extra) {
      headers_for_each(new Headers_(extra), (value, name) => {
        headers[name] = value;
      });
    }
    headers['content-type'] = content_type;
    headers[callback_header] = '' + message.callback;
    headers[error_header] = '' + message.error;
    headers[invoke_key_header] = invoke_key;
    if (document_token !== null) headers[document_header] = document_token;
    return headers;
  }

  function read_answer(message, response) {
    let id;
    let body;
    try {
      const headers = response_headers(response);
      id = headers_get(headers, outcome_header) === 'ok' ? message.callback : message.error;
      const content_type = string_trim(string_split(headers_get(headers, 'Content-Type') || '', ',')[0]);
      if (content_type === 'application/json') {
        body = response_json(response);
      } else if (content_type === 'text/plain') {
        body = response_text(response);
      } else {
        body = response_array_buffer(response);
      }
    } catch (failure) {
      fall_back(message, failure);
      return;
    }
    // Outside the failure path: a throwing page callback must not send the request a second time.
    // No handler returns a value, so no answer is ever resolved through a page's `then`.
    promise_then(
      body,
      (value) => {
        internals.runCallback(id, value);
      },
      (failure) => {
        fall_back(message, failure);
      },
    );
  }

  function send_over_request_channel(message) {
    const { content_type, body } = encode_payload(message.payload);
    const headers = request_headers(message, content_type);
    const answer = fetch_(request_channel_base + encode_uri_component(message.cmd), {
      __proto__: null,
      method: 'POST',
      body,
      headers,
    });
    promise_then(
      answer,
      (response) => {
        read_answer(message, response);
      },
      (failure) => {
        fall_back(message, failure);
      },
    );
  }

  function postMessage(message) {
    if (request_channel_failed || under_service_worker()) {
      send_over_message_channel(message);
    } else {
      send_over_request_channel(message);
    }
  }

  Object.defineProperty(internals, 'postMessage', { value: postMessage });
})();
