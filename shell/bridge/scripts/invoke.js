// The sender of bridge messages. Built once per process; the invoke key lives only in this closure, so
// turning any of the bridge's functions into text does not reveal it.
(function () {
  const invoke_key = $$invoke_key$$;
  const request_channel_base = $$request_channel_base$$;
  const callback_header = $$callback_header$$;
  const error_header = $$error_header$$;
  const invoke_key_header = $$invoke_key_header$$;
  const outcome_header = $$outcome_header$$;
  const invoke_key_field = $$invoke_key_field$$;
  const to_ipc_hook = $$to_ipc_hook$$;
  const internals = window[$$internals_object$$];
  const message_channel = window.ipc;

  // Once the request channel has failed, it stays failed until the page goes away: a blocked scheme
  // or a refusing content-security policy does not come back on its own.
  let request_channel_failed = false;

  function json_replacer(key, value) {
    // Called for every value of a message: primitives, the most of them, leave at once.
    if (value === null || (typeof value !== 'object' && typeof value !== 'function')) return value;
    if (value instanceof Map) return Object.fromEntries(value);
    if (value instanceof Uint8Array) return Array.from(value);
    if (value instanceof ArrayBuffer) return Array.from(new Uint8Array(value));
    if (typeof value === 'object' && typeof value[to_ipc_hook] === 'function') {
      return value[to_ipc_hook]();
    }
    return value;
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
    return { content_type: 'application/json', body: JSON.stringify(payload, json_replacer) };
  }

  function send_over_message_channel(message) {
    const options = Object.assign({}, message.options, {
      customProtocolIpcBlocked: request_channel_failed,
    });
    const text = JSON.stringify(
      {
        cmd: message.cmd,
        callback: message.callback,
        error: message.error,
        payload: message.payload,
        options,
        [invoke_key_field]: invoke_key,
      },
      json_replacer,
    );
    message_channel.postMessage(text);
  }

  function read_answer(response) {
    const id = response.headers.get(outcome_header) === 'ok' ? 'callback' : 'error';
    const content_type = (response.headers.get('Content-Type') || '').split(',')[0].trim();
    let body;
    if (content_type === 'application/json') {
      body = response.json();
    } else if (content_type === 'text/plain') {
      body = response.text();
    } else {
      body = response.arrayBuffer();
    }
    return body.then((value) => ({ id, value }));
  }

  function send_over_request_channel(message) {
    const { content_type, body } = encode_payload(message.payload);
    const headers = new Headers((message.options && message.options.headers) || {});
    headers.set('Content-Type', content_type);
    headers.set(callback_header, String(message.callback));
    headers.set(error_header, String(message.error));
    headers.set(invoke_key_header, invoke_key);
    fetch(request_channel_base + encodeURIComponent(message.cmd), {
      method: 'POST',
      body,
      headers,
    })
      .then(read_answer)
      .then(
        // Outside the failure path: a throwing page callback must not send the request a second time.
        (answer) => internals.runCallback(message[answer.id], answer.value),
        (failure) => {
          console.warn(
            'Orvanta bridge: the request channel failed, falling back to the message channel:',
            failure,
          );
          request_channel_failed = true;
          send_over_message_channel(message);
        },
      );
  }

  function postMessage(message) {
    if (request_channel_failed) {
      send_over_message_channel(message);
    } else {
      send_over_request_channel(message);
    }
  }

  Object.defineProperty(internals, 'postMessage', { value: postMessage });
})();
