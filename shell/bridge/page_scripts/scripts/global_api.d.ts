// Types of the global API object that the page scripts in this folder place on `window` as
// `__ORVANTA__` (the link opener's script adds its `opener` member). Page code in TypeScript refers
// to this file (a `/// <reference path>` or its tsconfig's "files") and then reads
// `window.__ORVANTA__.window.getCurrentWindow()` and so on.
//
// Only types live here: the classes are reached through the object's namespaces, never as globals,
// so each class is a pair of interfaces, its instances and its constructor. Sizes and positions
// that the native side answers are physical pixels; the raw answer shapes are `Raw*` below and
// `CommandMap` lists, command by command, the argument keys and the answer that the native groups
// use, so `core.invoke` is checked against them.

declare var __ORVANTA__: Orvanta.GlobalApi;

declare namespace Orvanta {
  // ---- the shapes on the wire ---------------------------------------------------------------

  interface RawPhysicalSize {
    width: number;
    height: number;
  }

  interface RawPhysicalPosition {
    x: number;
    y: number;
  }

  interface RawMonitor {
    name: string | null;
    size: RawPhysicalSize;
    position: RawPhysicalPosition;
    workArea: { size: RawPhysicalSize; position: RawPhysicalPosition };
    scaleFactor: number;
  }

  interface RawWebviewEntry {
    label: string;
    windowLabel: string;
  }

  type Theme = 'light' | 'dark';

  // Bytes as a page may send them: the bridge sends these as the raw request body.
  type Bytes = number[] | Uint8Array | ArrayBuffer;

  // A menu node as the menu group names it in answers and in `items`/`item` arguments.
  type MenuItemKind = 'Menu' | 'MenuItem' | 'Predefined' | 'Submenu' | 'Check' | 'Icon';
  type RawMenuReference = [rid: number, kind: MenuItemKind];

  // The system actions of predefined menu items; `About` may carry its own metadata.
  type PredefinedAction =
    | 'Separator'
    | 'Copy'
    | 'Cut'
    | 'Paste'
    | 'SelectAll'
    | 'Undo'
    | 'Redo'
    | 'Minimize'
    | 'Maximize'
    | 'Fullscreen'
    | 'Hide'
    | 'HideOthers'
    | 'ShowAll'
    | 'CloseWindow'
    | 'Quit'
    | 'About'
    | 'Services';

  interface AboutMetadata {
    name?: string;
    version?: string;
    shortVersion?: string;
    authors?: string[];
    comments?: string;
    copyright?: string;
    license?: string;
    website?: string;
    websiteLabel?: string;
    credits?: string;
    icon?: ImageSource;
  }

  // What menu options carry on the wire: items are [rid, kind] pairs of existing items or options
  // of new ones, an icon is an image's rid.
  interface RawMenuItemOptions {
    id?: string;
    text?: string;
    enabled?: boolean;
    checked?: boolean;
    accelerator?: string | null;
    icon?: number;
    item?: PredefinedAction | { [action: string]: AboutMetadata | null };
    items?: Array<RawMenuReference | RawMenuItemOptions>;
  }

  // Every listener names whom it listens as, and every emission whom it is aimed at.
  type EventTarget =
    | { kind: 'Any' }
    | { kind: 'AnyLabel'; label: string }
    | { kind: 'App' }
    | { kind: 'Window'; label: string }
    | { kind: 'Webview'; label: string }
    | { kind: 'WebviewWindow'; label: string };

  // Window and web view commands take the target's label; without one they act on the caller.
  interface Labelled {
    label?: string;
  }

  interface Command<Args, Answer> {
    args: Args;
    answer: Answer;
  }

  // Argument keys and answers of the native groups' commands.
  interface CommandMap {
    'plugin:app|name': Command<Record<string, never>, string>;
    'plugin:app|version': Command<Record<string, never>, string>;
    'plugin:app|identifier': Command<Record<string, never>, string>;
    'plugin:app|shell_version': Command<Record<string, never>, string>;
    'plugin:app|bundle_type': Command<Record<string, never>, BundleType | null>;
    'plugin:app|default_window_icon': Command<Record<string, never>, number | null>;
    'plugin:app|fetch_data_store_identifiers': Command<Record<string, never>, DataStoreIdentifier[]>;
    'plugin:app|remove_data_store': Command<{ uuid: DataStoreIdentifier }, null>;
    'plugin:app|set_app_theme': Command<{ theme: Theme | null }, null>;
    'plugin:app|set_dock_visibility': Command<{ visible: boolean }, null>;
    'plugin:app|app_hide': Command<Record<string, never>, null>;
    'plugin:app|app_show': Command<Record<string, never>, null>;

    'plugin:event|listen': Command<{ event: string; target: EventTarget; handler: number }, number>;
    'plugin:event|unlisten': Command<{ event: string; eventId: number }, null>;
    'plugin:event|emit': Command<{ event: string; payload?: unknown }, null>;
    'plugin:event|emit_to': Command<{ target: EventTarget; event: string; payload?: unknown }, null>;

    'plugin:path|resolve_directory': Command<{ directory: BaseDirectory; path?: string }, string>;
    'plugin:path|basename': Command<{ path: string; ext?: string }, string>;
    'plugin:path|dirname': Command<{ path: string }, string>;
    'plugin:path|extname': Command<{ path: string }, string>;
    'plugin:path|is_absolute': Command<{ path: string }, boolean>;
    'plugin:path|normalize': Command<{ path: string }, string>;
    'plugin:path|join': Command<{ paths: string[] }, string>;
    'plugin:path|resolve': Command<{ paths: string[] }, string>;

    'plugin:resources|close': Command<{ rid: number }, null>;

    'plugin:image|new': Command<{ rgba: number[]; width: number; height: number }, number>;
    'plugin:image|from_bytes': Command<Bytes | { bytes: number[] }, number>;
    'plugin:image|from_path': Command<{ path: string }, number>;
    'plugin:image|rgba': Command<{ rid: number }, ArrayBuffer | number[]>;
    'plugin:image|size': Command<{ rid: number }, RawPhysicalSize>;

    'plugin:menu|new': Command<{ kind: MenuItemKind; options?: RawMenuItemOptions | null }, [rid: number, id: string]>;
    'plugin:menu|create_default': Command<Record<string, never>, [rid: number, id: string]>;
    'plugin:menu|append': Command<MenuAddress & { items: MenuItemArgument | MenuItemArgument[] }, null>;
    'plugin:menu|prepend': Command<MenuAddress & { items: MenuItemArgument | MenuItemArgument[] }, null>;
    'plugin:menu|insert': Command<MenuAddress & { items: MenuItemArgument | MenuItemArgument[]; position: number }, null>;
    'plugin:menu|remove': Command<MenuAddress & { item: RawMenuReference }, null>;
    'plugin:menu|remove_at': Command<MenuAddress & { position: number }, RawMenuReference | null>;
    'plugin:menu|items': Command<MenuAddress, RawMenuReference[]>;
    'plugin:menu|get': Command<MenuAddress & { id: string }, RawMenuReference | null>;
    'plugin:menu|text': Command<MenuAddress, string>;
    'plugin:menu|set_text': Command<MenuAddress & { text: string }, null>;
    'plugin:menu|is_enabled': Command<MenuAddress, boolean>;
    'plugin:menu|set_enabled': Command<MenuAddress & { enabled: boolean }, null>;
    'plugin:menu|is_checked': Command<MenuAddress, boolean>;
    'plugin:menu|set_checked': Command<MenuAddress & { checked: boolean }, null>;
    'plugin:menu|set_accelerator': Command<MenuAddress & { accelerator: string | null }, null>;
    'plugin:menu|set_icon': Command<MenuAddress & { icon: number | null }, null>;
    'plugin:menu|popup': Command<MenuAddress & { window: string | null; at: RawPositionValue | null }, null>;
    'plugin:menu|set_as_app_menu': Command<MenuAddress, RawMenuReference | null>;
    'plugin:menu|set_as_window_menu': Command<MenuAddress & { window: string | null }, RawMenuReference | null>;
    'plugin:menu|set_as_help_menu_for_nsapp': Command<MenuAddress, unknown>;
    'plugin:menu|set_as_windows_menu_for_nsapp': Command<MenuAddress, unknown>;

    'plugin:tray|new': Command<{ options: RawTrayIconOptions; handler: Channel }, [rid: number, id: string]>;
    'plugin:tray|get_by_id': Command<{ id: string }, number | null>;
    'plugin:tray|remove_by_id': Command<{ id: string }, null>;
    'plugin:tray|set_icon': Command<{ rid: number; icon: RawImage | null }, null>;
    'plugin:tray|set_menu': Command<{ rid: number; menu: RawMenuReference | null }, null>;
    'plugin:tray|set_tooltip': Command<{ rid: number; tooltip: string | null }, null>;
    'plugin:tray|set_title': Command<{ rid: number; title: string | null }, null>;
    'plugin:tray|set_visible': Command<{ rid: number; visible: boolean }, null>;
    'plugin:tray|set_temp_dir_path': Command<{ rid: number; path: string | null }, null>;
    'plugin:tray|set_icon_as_template': Command<{ rid: number; asTemplate: boolean }, null>;
    'plugin:tray|set_show_menu_on_left_click': Command<{ rid: number; onLeft: boolean }, null>;

    'plugin:window|get_all_windows': Command<Labelled, string[]>;
    'plugin:window|scale_factor': Command<Labelled, number>;
    'plugin:window|inner_position': Command<Labelled, RawPhysicalPosition>;
    'plugin:window|outer_position': Command<Labelled, RawPhysicalPosition>;
    'plugin:window|inner_size': Command<Labelled, RawPhysicalSize>;
    'plugin:window|outer_size': Command<Labelled, RawPhysicalSize>;
    'plugin:window|is_fullscreen': Command<Labelled, boolean>;
    'plugin:window|is_minimized': Command<Labelled, boolean>;
    'plugin:window|is_maximized': Command<Labelled, boolean>;
    'plugin:window|is_focused': Command<Labelled, boolean>;
    'plugin:window|is_decorated': Command<Labelled, boolean>;
    'plugin:window|is_resizable': Command<Labelled, boolean>;
    'plugin:window|is_maximizable': Command<Labelled, boolean>;
    'plugin:window|is_minimizable': Command<Labelled, boolean>;
    'plugin:window|is_closable': Command<Labelled, boolean>;
    'plugin:window|is_visible': Command<Labelled, boolean>;
    'plugin:window|is_enabled': Command<Labelled, boolean>;
    'plugin:window|is_always_on_top': Command<Labelled, boolean>;
    'plugin:window|title': Command<Labelled, string>;
    'plugin:window|theme': Command<Labelled, Theme | null>;
    'plugin:window|current_monitor': Command<Labelled, RawMonitor | null>;
    'plugin:window|primary_monitor': Command<Labelled, RawMonitor | null>;
    'plugin:window|monitor_from_point': Command<Labelled & { x: number; y: number }, RawMonitor | null>;
    'plugin:window|available_monitors': Command<Labelled, RawMonitor[]>;
    'plugin:window|cursor_position': Command<Labelled, RawPhysicalPosition>;

    'plugin:window|create': Command<{ options: RawWindowOptions }, null>;
    'plugin:window|center': Command<Labelled, null>;
    'plugin:window|close': Command<Labelled, null>;
    'plugin:window|destroy': Command<Labelled, null>;
    'plugin:window|hide': Command<Labelled, null>;
    'plugin:window|show': Command<Labelled, null>;
    'plugin:window|maximize': Command<Labelled, null>;
    'plugin:window|minimize': Command<Labelled, null>;
    'plugin:window|unmaximize': Command<Labelled, null>;
    'plugin:window|unminimize': Command<Labelled, null>;
    'plugin:window|toggle_maximize': Command<Labelled, null>;
    'plugin:window|set_focus': Command<Labelled, null>;
    'plugin:window|start_dragging': Command<Labelled, null>;
    'plugin:window|request_user_attention': Command<Labelled & { value: UserAttentionType | null }, null>;
    'plugin:window|set_background_color': Command<Labelled & { color: Color | null }, null>;
    'plugin:window|set_always_on_bottom': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_always_on_top': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_badge_count': Command<Labelled & { value?: number | null }, null>;
    'plugin:window|set_badge_label': Command<Labelled & { value?: string | null }, null>;
    'plugin:window|set_closable': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_content_protected': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_cursor_grab': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_cursor_icon': Command<Labelled & { value: CursorIcon }, null>;
    'plugin:window|set_cursor_position': Command<Labelled & { value: RawPositionValue }, null>;
    'plugin:window|set_cursor_visible': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_decorations': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_effects': Command<Labelled & { value: Effects | null }, null>;
    'plugin:window|set_enabled': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_focusable': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_fullscreen': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_icon': Command<Labelled & { value: RawImage }, null>;
    'plugin:window|set_ignore_cursor_events': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_max_size': Command<Labelled & { value: RawSizeValue | null }, null>;
    'plugin:window|set_maximizable': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_min_size': Command<Labelled & { value: RawSizeValue | null }, null>;
    'plugin:window|set_minimizable': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_overlay_icon': Command<Labelled & { value?: RawImage | null }, null>;
    'plugin:window|set_position': Command<Labelled & { value: RawPositionValue }, null>;
    'plugin:window|set_progress_bar': Command<Labelled & { value: ProgressBarState }, null>;
    'plugin:window|set_resizable': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_shadow': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_simple_fullscreen': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_size': Command<Labelled & { value: RawSizeValue }, null>;
    'plugin:window|set_size_constraints': Command<Labelled & { value: SizeConstraints | null }, null>;
    'plugin:window|set_skip_taskbar': Command<Labelled & { value: boolean }, null>;
    'plugin:window|set_theme': Command<Labelled & { value: Theme | null }, null>;
    'plugin:window|set_title': Command<Labelled & { value: string }, null>;
    'plugin:window|set_title_bar_style': Command<Labelled & { value: TitleBarStyle }, null>;
    'plugin:window|set_visible_on_all_workspaces': Command<Labelled & { value: boolean }, null>;
    'plugin:window|start_resize_dragging': Command<Labelled & { value: ResizeDirection }, null>;

    'plugin:webview|get_all_webviews': Command<Labelled, RawWebviewEntry[]>;
    'plugin:webview|webview_position': Command<Labelled, RawPhysicalPosition>;
    'plugin:webview|webview_size': Command<Labelled, RawPhysicalSize>;
    'plugin:webview|create_webview': Command<{ windowLabel: string; options: RawWebviewOptions }, null>;
    'plugin:webview|create_webview_window': Command<{ options: RawWindowOptions & Omit<WebviewOptions, 'skip'> }, null>;
    'plugin:webview|clear_all_browsing_data': Command<Labelled, null>;
    'plugin:webview|print': Command<Labelled, null>;
    'plugin:webview|set_webview_focus': Command<Labelled, null>;
    'plugin:webview|webview_close': Command<Labelled, null>;
    'plugin:webview|webview_hide': Command<Labelled, null>;
    'plugin:webview|webview_show': Command<Labelled, null>;
    'plugin:webview|reparent': Command<Labelled & { window: string }, null>;
    'plugin:webview|set_webview_background_color': Command<Labelled & { color: Color | null }, null>;
    'plugin:webview|set_webview_auto_resize': Command<Labelled & { value: boolean }, null>;
    'plugin:webview|set_webview_position': Command<Labelled & { value: RawPositionValue }, null>;
    'plugin:webview|set_webview_size': Command<Labelled & { value: RawSizeValue }, null>;
    'plugin:webview|set_webview_zoom': Command<Labelled & { value: number }, null>;

    'plugin:opener|open_url': Command<{ url: string; with?: string }, null>;
    'plugin:opener|open_path': Command<{ path: string; with?: string }, null>;
    'plugin:opener|reveal_item_in_dir': Command<{ paths: string[] }, null>;
  }

  // A size or position as the dpi classes send it.
  interface RawSizeValue {
    type: 'Logical' | 'Physical';
    width: number;
    height: number;
  }

  interface RawPositionValue {
    type: 'Logical' | 'Physical';
    x: number;
    y: number;
  }

  // An image as commands take it: an image's rid, a file path, or the file's bytes.
  type RawImage = number | string | Bytes;

  // A new window's options on the wire: its label added, its parent reduced to a label.
  type RawWindowOptions = Omit<WindowOptions, 'skip' | 'parent' | 'windowEffects'> & {
    label: string;
    parent?: string;
    windowEffects?: Effects;
  };

  type RawWebviewOptions = Omit<WebviewOptions, 'skip'> & { label: string };

  type RawTrayIconOptions = Omit<TrayIconOptions, 'icon' | 'menu' | 'action'> & {
    icon?: RawImage;
    menu?: RawMenuReference;
  };

  interface MenuAddress {
    rid: number;
    kind: MenuItemKind;
  }

  type MenuItemArgument = RawMenuReference | RawMenuItemOptions;

  // ---- core ---------------------------------------------------------------------------------

  type InvokeArgs = Record<string, unknown> | number[] | ArrayBuffer | Uint8Array;

  interface InvokeOptions {
    headers: HeadersInit;
  }

  type ArgsOf<C extends string> = C extends keyof CommandMap ? CommandMap[C]['args'] : InvokeArgs;
  type AnswerOf<C extends string, T> = C extends keyof CommandMap ? CommandMap[C]['answer'] : T;

  // A command of the table is checked against it; any other command answers T.
  type Invoke = <T = unknown, C extends string = string>(
    cmd: C,
    args?: ArgsOf<C>,
    options?: InvokeOptions,
  ) => Promise<AnswerOf<C, T>>;

  type ToIpcHook = '__ORVANTA_TO_IPC_KEY__';

  interface Channel<T = unknown> {
    readonly id: number;
    onmessage: (response: T) => void;
    __ORVANTA_TO_IPC_KEY__(): string;
    toJSON(): string;
  }

  interface ChannelConstructor {
    new <T = unknown>(onmessage?: (response: T) => void): Channel<T>;
    readonly prototype: Channel;
  }

  interface Resource {
    readonly rid: number;
    close(): Promise<void>;
  }

  interface ResourceConstructor {
    new (rid: number): Resource;
    readonly prototype: Resource;
  }

  interface PluginListener {
    plugin: string;
    event: string;
    channelId: number;
    unregister(): Promise<void>;
  }

  interface PluginListenerConstructor {
    new (plugin: string, event: string, channelId: number): PluginListener;
    readonly prototype: PluginListener;
  }

  type PermissionState = 'granted' | 'denied' | 'prompt' | 'prompt-with-rationale';

  interface CoreNamespace {
    readonly Channel: ChannelConstructor;
    readonly PluginListener: PluginListenerConstructor;
    readonly Resource: ResourceConstructor;
    readonly SERIALIZE_TO_IPC_FN: ToIpcHook;
    addPluginListener<T>(plugin: string, event: string, handler: (payload: T) => void): Promise<PluginListener>;
    checkPermissions<T>(plugin: string): Promise<T>;
    convertFileSrc(filePath: string, protocol?: string): string;
    invoke: Invoke;
    isOrvanta(): boolean;
    requestPermissions<T>(plugin: string): Promise<T>;
    transformCallback<T = unknown>(callback?: (response: T) => void, once?: boolean): number;
  }

  // ---- app ----------------------------------------------------------------------------------

  type BundleType = 'deb' | 'rpm' | 'appimage' | 'msi' | 'nsis' | 'app' | 'dmg';

  interface BundleTypeEnum {
    readonly Deb: 'deb';
    readonly Rpm: 'rpm';
    readonly AppImage: 'appimage';
    readonly Msi: 'msi';
    readonly Nsis: 'nsis';
    readonly App: 'app';
    readonly Dmg: 'dmg';
  }

  // A data store's identifier: sixteen bytes.
  type DataStoreIdentifier = number[];

  interface AppNamespace {
    readonly BundleType: BundleTypeEnum;
    defaultWindowIcon(): Promise<Image | null>;
    fetchDataStoreIdentifiers(): Promise<DataStoreIdentifier[]>;
    getBundleType(): Promise<BundleType | null>;
    getIdentifier(): Promise<string>;
    getName(): Promise<string>;
    getOrvantaVersion(): Promise<string>;
    getVersion(): Promise<string>;
    hide(): Promise<void>;
    removeDataStore(uuid: DataStoreIdentifier): Promise<void>;
    setDockVisibility(visible: boolean): Promise<void>;
    setTheme(theme?: Theme | null): Promise<void>;
    show(): Promise<void>;
  }

  // ---- dpi ----------------------------------------------------------------------------------

  interface LogicalSize {
    readonly type: 'Logical';
    width: number;
    height: number;
    toLogical(): LogicalSize;
    toPhysical(scaleFactor: number): PhysicalSize;
  }

  interface LogicalSizeConstructor {
    new (width: number, height: number): LogicalSize;
    readonly prototype: LogicalSize;
  }

  interface PhysicalSize {
    readonly type: 'Physical';
    width: number;
    height: number;
    toLogical(scaleFactor: number): LogicalSize;
    toPhysical(): PhysicalSize;
  }

  interface PhysicalSizeConstructor {
    new (width: number, height: number): PhysicalSize;
    readonly prototype: PhysicalSize;
  }

  interface LogicalPosition {
    readonly type: 'Logical';
    x: number;
    y: number;
    toLogical(): LogicalPosition;
    toPhysical(scaleFactor: number): PhysicalPosition;
  }

  interface LogicalPositionConstructor {
    new (x: number, y: number): LogicalPosition;
    readonly prototype: LogicalPosition;
  }

  interface PhysicalPosition {
    readonly type: 'Physical';
    x: number;
    y: number;
    toLogical(scaleFactor: number): LogicalPosition;
    toPhysical(): PhysicalPosition;
  }

  interface PhysicalPositionConstructor {
    new (x: number, y: number): PhysicalPosition;
    readonly prototype: PhysicalPosition;
  }

  // Either kind, converted on demand.
  interface Size {
    size: LogicalSize | PhysicalSize;
    toLogical(scaleFactor: number): LogicalSize;
    toPhysical(scaleFactor: number): PhysicalSize;
    // Serialised as the size it wraps.
    toJSON(): LogicalSize | PhysicalSize;
  }

  interface SizeConstructor {
    new (size: LogicalSize | PhysicalSize): Size;
    readonly prototype: Size;
  }

  interface Position {
    position: LogicalPosition | PhysicalPosition;
    toLogical(scaleFactor: number): LogicalPosition;
    toPhysical(scaleFactor: number): PhysicalPosition;
    // Serialised as the position it wraps.
    toJSON(): LogicalPosition | PhysicalPosition;
  }

  interface PositionConstructor {
    new (position: LogicalPosition | PhysicalPosition): Position;
    readonly prototype: Position;
  }

  type AnySize = LogicalSize | PhysicalSize | Size;
  type AnyPosition = LogicalPosition | PhysicalPosition | Position;

  interface DpiNamespace {
    readonly LogicalPosition: LogicalPositionConstructor;
    readonly LogicalSize: LogicalSizeConstructor;
    readonly PhysicalPosition: PhysicalPositionConstructor;
    readonly PhysicalSize: PhysicalSizeConstructor;
    readonly Position: PositionConstructor;
    readonly Size: SizeConstructor;
  }

  // ---- event --------------------------------------------------------------------------------

  interface EventNameEnum {
    readonly WINDOW_RESIZED: 'orvanta://resize';
    readonly WINDOW_MOVED: 'orvanta://move';
    readonly WINDOW_CLOSE_REQUESTED: 'orvanta://close-requested';
    readonly WINDOW_DESTROYED: 'orvanta://destroyed';
    readonly WINDOW_FOCUS: 'orvanta://focus';
    readonly WINDOW_BLUR: 'orvanta://blur';
    readonly WINDOW_SCALE_FACTOR_CHANGED: 'orvanta://scale-change';
    readonly WINDOW_THEME_CHANGED: 'orvanta://theme-changed';
    readonly WINDOW_CREATED: 'orvanta://window-created';
    readonly WEBVIEW_CREATED: 'orvanta://webview-created';
    readonly DRAG_ENTER: 'orvanta://drag-enter';
    readonly DRAG_OVER: 'orvanta://drag-over';
    readonly DRAG_DROP: 'orvanta://drag-drop';
    readonly DRAG_LEAVE: 'orvanta://drag-leave';
  }

  type EventName = EventNameEnum[keyof EventNameEnum] | (string & {});

  // Delivered by a window or web view object to its own listeners when its creation settles.
  type CreatedEventName = 'orvanta://created';
  type CreationErrorEventName = 'orvanta://error';

  // The payloads of the window shell's own events.
  interface EventPayloads {
    'orvanta://resize': RawPhysicalSize;
    'orvanta://move': RawPhysicalPosition;
    'orvanta://close-requested': null;
    'orvanta://destroyed': null;
    'orvanta://focus': null;
    'orvanta://blur': null;
    'orvanta://scale-change': { scaleFactor: number; size: RawPhysicalSize };
    'orvanta://theme-changed': Theme;
    'orvanta://window-created': { label: string };
    'orvanta://webview-created': { label: string };
    'orvanta://drag-enter': { paths: string[]; position: RawPhysicalPosition };
    'orvanta://drag-over': { position: RawPhysicalPosition };
    'orvanta://drag-drop': { paths: string[]; position: RawPhysicalPosition };
    'orvanta://drag-leave': null;
    'orvanta://created': null;
    'orvanta://error': unknown;
  }

  type PayloadOf<E extends string, T> = E extends keyof EventPayloads ? EventPayloads[E] : T;

  interface Event<T> {
    event: string;
    // The listener's id; -1 for the creation events that an object delivers itself.
    id: number;
    payload: T;
  }

  type EventCallback<T> = (event: Event<T>) => void;
  type UnlistenFn = () => void;

  interface ListenOptions {
    // A label stands for {kind: 'AnyLabel', label}; without a target the listener hears every
    // emission of the name.
    target?: string | EventTarget;
  }

  type Listen = <T = unknown, E extends string = string>(
    event: E,
    handler: EventCallback<PayloadOf<E, T>>,
    options?: ListenOptions,
  ) => Promise<UnlistenFn>;

  interface EventNamespace {
    readonly EventName: EventNameEnum;
    emit(event: string, payload?: unknown): Promise<void>;
    emitTo(target: string | EventTarget, event: string, payload?: unknown): Promise<void>;
    listen: Listen;
    once: Listen;
  }

  // What window and web view objects share: listeners aimed at their own label.
  interface EventSource {
    listen: Listen;
    once: Listen;
    emit(event: string, payload?: unknown): Promise<void>;
    emitTo(target: string | EventTarget, event: string, payload?: unknown): Promise<void>;
  }

  // ---- image --------------------------------------------------------------------------------

  interface Image extends Resource {
    rgba(): Promise<Uint8Array>;
    size(): Promise<ImageSize>;
  }

  interface ImageSize {
    width: number;
    height: number;
  }

  interface ImageConstructor {
    new (rid: number): Image;
    readonly prototype: Image;
    'new'(rgba: Bytes, width: number, height: number): Promise<Image>;
    fromBytes(bytes: Bytes): Promise<Image>;
    fromPath(path: string): Promise<Image>;
  }

  // An image as commands accept it: an Image (its rid), a file path, or the file's bytes.
  type ImageSource = Image | string | Bytes;

  interface ImageNamespace {
    readonly Image: ImageConstructor;
    transformImage<T = number | string | Bytes | null>(image: ImageSource | null | undefined): T;
  }

  // ---- menu ---------------------------------------------------------------------------------

  interface MenuItemBase extends Resource {
    readonly id: string;
    readonly kind: MenuItemKind;
  }

  interface TextItem extends MenuItemBase {
    text(): Promise<string>;
    setText(text: string): Promise<void>;
    isEnabled(): Promise<boolean>;
    setEnabled(enabled: boolean): Promise<void>;
  }

  interface MenuItem extends TextItem {
    readonly kind: 'MenuItem';
    setAccelerator(accelerator: string | null): Promise<void>;
  }

  interface CheckMenuItem extends TextItem {
    readonly kind: 'Check';
    setAccelerator(accelerator: string | null): Promise<void>;
    isChecked(): Promise<boolean>;
    setChecked(checked: boolean): Promise<void>;
  }

  interface IconMenuItem extends TextItem {
    readonly kind: 'Icon';
    setAccelerator(accelerator: string | null): Promise<void>;
    setIcon(icon: ImageSource | null): Promise<void>;
  }

  interface PredefinedMenuItem extends MenuItemBase {
    readonly kind: 'Predefined';
    text(): Promise<string>;
    setText(text: string): Promise<void>;
  }

  type MenuEntry = MenuItem | CheckMenuItem | IconMenuItem | PredefinedMenuItem | Submenu;

  // Item options as pages pass them to `append` and friends: an existing item, or options of a
  // new one (the options' members decide its kind).
  type MenuItemInput =
    | MenuEntry
    | MenuItemOptions
    | CheckMenuItemOptions
    | IconMenuItemOptions
    | PredefinedMenuItemOptions
    | SubmenuOptions;

  interface ItemHolder extends MenuItemBase {
    append(items: MenuItemInput | MenuItemInput[]): Promise<void>;
    prepend(items: MenuItemInput | MenuItemInput[]): Promise<void>;
    insert(items: MenuItemInput | MenuItemInput[], position: number): Promise<void>;
    remove(item: MenuEntry): Promise<void>;
    removeAt(position: number): Promise<MenuEntry | null>;
    items(): Promise<MenuEntry[]>;
    get(id: string): Promise<MenuEntry | null>;
    popup(at?: AnyPosition | null, window?: Window | string | null): Promise<void>;
  }

  interface Menu extends ItemHolder {
    readonly kind: 'Menu';
    setAsAppMenu(): Promise<Menu | null>;
    setAsWindowMenu(window?: Window | string | null): Promise<Menu | null>;
  }

  interface Submenu extends ItemHolder {
    readonly kind: 'Submenu';
    text(): Promise<string>;
    setText(text: string): Promise<void>;
    isEnabled(): Promise<boolean>;
    setEnabled(enabled: boolean): Promise<void>;
    setAsWindowsMenuForNSApp(): Promise<void>;
    setAsHelpMenuForNSApp(): Promise<void>;
  }

  interface MenuItemOptions {
    id?: string;
    text: string;
    enabled?: boolean;
    accelerator?: string;
  }

  interface CheckMenuItemOptions extends MenuItemOptions {
    checked?: boolean;
  }

  interface IconMenuItemOptions extends MenuItemOptions {
    icon?: ImageSource;
  }

  interface PredefinedMenuItemOptions {
    text?: string;
    item: PredefinedAction | { About: AboutMetadata | null };
  }

  interface SubmenuOptions {
    id?: string;
    text: string;
    enabled?: boolean;
    items?: MenuItemInput[];
  }

  interface MenuOptions {
    id?: string;
    items?: MenuItemInput[];
  }

  interface MenuConstructor {
    new (rid: number, id?: string): Menu;
    readonly prototype: Menu;
    // The kind the menu group names the class's items by.
    readonly kind: 'Menu';
    'new'(options?: MenuOptions): Promise<Menu>;
    // The usual application, edit, view, window and help menus.
    default(): Promise<Menu>;
  }

  interface SubmenuConstructor {
    new (rid: number, id?: string): Submenu;
    readonly prototype: Submenu;
    readonly kind: 'Submenu';
    'new'(options: SubmenuOptions): Promise<Submenu>;
  }

  interface MenuItemConstructor {
    new (rid: number, id?: string): MenuItem;
    readonly prototype: MenuItem;
    readonly kind: 'MenuItem';
    'new'(options: MenuItemOptions): Promise<MenuItem>;
  }

  interface CheckMenuItemConstructor {
    new (rid: number, id?: string): CheckMenuItem;
    readonly prototype: CheckMenuItem;
    readonly kind: 'Check';
    'new'(options: CheckMenuItemOptions): Promise<CheckMenuItem>;
  }

  interface IconMenuItemConstructor {
    new (rid: number, id?: string): IconMenuItem;
    readonly prototype: IconMenuItem;
    readonly kind: 'Icon';
    'new'(options: IconMenuItemOptions): Promise<IconMenuItem>;
  }

  interface PredefinedMenuItemConstructor {
    new (rid: number, id?: string): PredefinedMenuItem;
    readonly prototype: PredefinedMenuItem;
    readonly kind: 'Predefined';
    'new'(options: PredefinedMenuItemOptions): Promise<PredefinedMenuItem>;
  }

  // The system's named icons, for icon menu items on systems that have them.
  type NativeIconName =
    | 'Add'
    | 'Advanced'
    | 'Bluetooth'
    | 'Bookmarks'
    | 'Caution'
    | 'ColorPanel'
    | 'ColumnView'
    | 'Computer'
    | 'EnterFullScreen'
    | 'Everyone'
    | 'ExitFullScreen'
    | 'FlowView'
    | 'Folder'
    | 'FolderBurnable'
    | 'FolderSmart'
    | 'FollowLinkFreestanding'
    | 'FontPanel'
    | 'GoLeft'
    | 'GoRight'
    | 'Home'
    | 'IChatTheater'
    | 'IconView'
    | 'Info'
    | 'InvalidDataFreestanding'
    | 'LeftFacingTriangle'
    | 'ListView'
    | 'LockLocked'
    | 'LockUnlocked'
    | 'MenuMixedState'
    | 'MenuOnState'
    | 'MobileMe'
    | 'MultipleDocuments'
    | 'Network'
    | 'Path'
    | 'PreferencesGeneral'
    | 'QuickLook'
    | 'RefreshFreestanding'
    | 'Refresh'
    | 'Remove'
    | 'RevealFreestanding'
    | 'RightFacingTriangle'
    | 'Share'
    | 'Slideshow'
    | 'SmartBadge'
    | 'StatusAvailable'
    | 'StatusNone'
    | 'StatusPartiallyAvailable'
    | 'StatusUnavailable'
    | 'StopProgressFreestanding'
    | 'StopProgress'
    | 'TrashEmpty'
    | 'TrashFull'
    | 'User'
    | 'UserAccounts'
    | 'UserGroup'
    | 'UserGuest';

  type NativeIconEnum = { readonly [Name in NativeIconName]: Name };

  interface MenuNamespace {
    readonly CheckMenuItem: CheckMenuItemConstructor;
    readonly IconMenuItem: IconMenuItemConstructor;
    readonly Menu: MenuConstructor;
    readonly MenuItem: MenuItemConstructor;
    readonly NativeIcon: NativeIconEnum;
    readonly PredefinedMenuItem: PredefinedMenuItemConstructor;
    readonly Submenu: SubmenuConstructor;
    // The object for an item that the menu group names by [rid, kind] (or [rid, id, kind]).
    itemFromKind(reference: RawMenuReference | [rid: number, id: string | undefined, kind: MenuItemKind]): MenuEntry | Menu;
  }

  // ---- mocks --------------------------------------------------------------------------------

  interface MocksNamespace {
    clearMocks(): void;
    mockConvertFileSrc(osName: string): void;
    mockIPC(handler: (cmd: string, payload?: InvokeArgs) => unknown): void;
    mockWindows(current: string, ...additionalWindows: string[]): void;
  }

  // ---- path ---------------------------------------------------------------------------------

  // The folder kinds by number, as `resolve_directory` takes them.
  interface BaseDirectoryEnum {
    readonly Audio: 1;
    readonly Cache: 2;
    readonly Config: 3;
    readonly Data: 4;
    readonly LocalData: 5;
    readonly Document: 6;
    readonly Download: 7;
    readonly Picture: 8;
    readonly Public: 9;
    readonly Video: 10;
    readonly Resource: 11;
    readonly Temp: 12;
    readonly AppConfig: 13;
    readonly AppData: 14;
    readonly AppLocalData: 15;
    readonly AppCache: 16;
    readonly AppLog: 17;
    readonly Desktop: 18;
    readonly Executable: 19;
    readonly Font: 20;
    readonly Home: 21;
    readonly Runtime: 22;
    readonly Template: 23;
  }

  type BaseDirectory = BaseDirectoryEnum[keyof BaseDirectoryEnum];

  interface PathNamespace {
    readonly BaseDirectory: BaseDirectoryEnum;
    appCacheDir(): Promise<string>;
    appConfigDir(): Promise<string>;
    appDataDir(): Promise<string>;
    appLocalDataDir(): Promise<string>;
    appLogDir(): Promise<string>;
    audioDir(): Promise<string>;
    basename(path: string, ext?: string): Promise<string>;
    cacheDir(): Promise<string>;
    configDir(): Promise<string>;
    dataDir(): Promise<string>;
    // The list delimiter of the system, ";"; answered without a call.
    delimiter(): string;
    desktopDir(): Promise<string>;
    dirname(path: string): Promise<string>;
    documentDir(): Promise<string>;
    downloadDir(): Promise<string>;
    executableDir(): Promise<string>;
    extname(path: string): Promise<string>;
    fontDir(): Promise<string>;
    homeDir(): Promise<string>;
    isAbsolute(path: string): Promise<boolean>;
    join(...paths: string[]): Promise<string>;
    localDataDir(): Promise<string>;
    normalize(path: string): Promise<string>;
    pictureDir(): Promise<string>;
    publicDir(): Promise<string>;
    resolve(...paths: string[]): Promise<string>;
    resolveResource(resourcePath: string): Promise<string>;
    resourceDir(): Promise<string>;
    runtimeDir(): Promise<string>;
    // The path separator of the system, one backslash; answered without a call.
    sep(): string;
    tempDir(): Promise<string>;
    templateDir(): Promise<string>;
    videoDir(): Promise<string>;
  }

  // ---- tray ---------------------------------------------------------------------------------

  interface TrayIconOptions {
    id?: string;
    icon?: ImageSource;
    menu?: Menu | Submenu;
    tooltip?: string;
    title?: string;
    tempDirPath?: string;
    iconAsTemplate?: boolean;
    showMenuOnLeftClick?: boolean;
    // Receives the tray icon's events (clicks, the pointer entering and leaving).
    action?: (event: unknown) => void;
  }

  interface TrayIcon extends Resource {
    readonly id: string;
    setIcon(icon: ImageSource | null): Promise<void>;
    setMenu(menu: Menu | Submenu | null): Promise<void>;
    setTooltip(tooltip: string | null): Promise<void>;
    setTitle(title: string | null): Promise<void>;
    setVisible(visible: boolean): Promise<void>;
    setTempDirPath(path: string | null): Promise<void>;
    setIconAsTemplate(asTemplate: boolean): Promise<void>;
    setShowMenuOnLeftClick(onLeft: boolean): Promise<void>;
  }

  interface TrayIconConstructor {
    new (rid: number, id?: string): TrayIcon;
    readonly prototype: TrayIcon;
    'new'(options?: TrayIconOptions): Promise<TrayIcon>;
    getById(id: string): Promise<TrayIcon | null>;
    removeById(id: string): Promise<void>;
  }

  interface TrayNamespace {
    readonly TrayIcon: TrayIconConstructor;
  }

  // ---- window -------------------------------------------------------------------------------

  interface Monitor {
    name: string | null;
    size: PhysicalSize;
    position: PhysicalPosition;
    workArea: { size: PhysicalSize; position: PhysicalPosition };
    scaleFactor: number;
  }

  // A colour as a CSS-like text, an RGB or RGBA tuple, or its four channels.
  type Color =
    | string
    | [red: number, green: number, blue: number]
    | [red: number, green: number, blue: number, alpha: number]
    | { red: number; green: number; blue: number; alpha: number };

  type TitleBarStyle = 'visible' | 'transparent' | 'overlay';

  type CursorIcon =
    | 'default'
    | 'crosshair'
    | 'hand'
    | 'arrow'
    | 'move'
    | 'text'
    | 'wait'
    | 'help'
    | 'progress'
    | 'notAllowed'
    | 'contextMenu'
    | 'cell'
    | 'verticalText'
    | 'alias'
    | 'copy'
    | 'noDrop'
    | 'grab'
    | 'grabbing'
    | 'allScroll'
    | 'zoomIn'
    | 'zoomOut'
    | 'eResize'
    | 'nResize'
    | 'neResize'
    | 'nwResize'
    | 'sResize'
    | 'seResize'
    | 'swResize'
    | 'wResize'
    | 'ewResize'
    | 'nsResize'
    | 'neswResize'
    | 'nwseResize'
    | 'colResize'
    | 'rowResize';

  type ResizeDirection =
    | 'East'
    | 'North'
    | 'NorthEast'
    | 'NorthWest'
    | 'South'
    | 'SouthEast'
    | 'SouthWest'
    | 'West';

  interface UserAttentionTypeEnum {
    readonly Critical: 1;
    readonly Informational: 2;
  }
  type UserAttentionType = UserAttentionTypeEnum[keyof UserAttentionTypeEnum];

  interface ProgressBarStatusEnum {
    readonly None: 'none';
    readonly Normal: 'normal';
    readonly Indeterminate: 'indeterminate';
    readonly Paused: 'paused';
    readonly Error: 'error';
  }
  type ProgressBarStatus = ProgressBarStatusEnum[keyof ProgressBarStatusEnum];

  interface ProgressBarState {
    status?: ProgressBarStatus;
    // 0 to 100.
    progress?: number;
  }

  interface EffectEnum {
    readonly AppearanceBased: 'appearanceBased';
    readonly Light: 'light';
    readonly Dark: 'dark';
    readonly MediumLight: 'mediumLight';
    readonly UltraDark: 'ultraDark';
    readonly Titlebar: 'titlebar';
    readonly Selection: 'selection';
    readonly Menu: 'menu';
    readonly Popover: 'popover';
    readonly Sidebar: 'sidebar';
    readonly HeaderView: 'headerView';
    readonly Sheet: 'sheet';
    readonly WindowBackground: 'windowBackground';
    readonly HudWindow: 'hudWindow';
    readonly FullScreenUI: 'fullScreenUI';
    readonly Tooltip: 'tooltip';
    readonly ContentBackground: 'contentBackground';
    readonly UnderWindowBackground: 'underWindowBackground';
    readonly UnderPageBackground: 'underPageBackground';
    readonly Mica: 'mica';
    readonly MicaDark: 'micaDark';
    readonly MicaLight: 'micaLight';
    readonly Tabbed: 'tabbed';
    readonly TabbedDark: 'tabbedDark';
    readonly TabbedLight: 'tabbedLight';
    readonly Blur: 'blur';
    readonly Acrylic: 'acrylic';
  }
  type Effect = EffectEnum[keyof EffectEnum];

  interface EffectStateEnum {
    readonly FollowsWindowActiveState: 'followsWindowActiveState';
    readonly Active: 'active';
    readonly Inactive: 'inactive';
  }
  type EffectState = EffectStateEnum[keyof EffectStateEnum];

  interface Effects {
    effects: Effect[];
    state?: EffectState;
    radius?: number;
    color?: Color;
  }

  interface SizeConstraints {
    minWidth?: number;
    minHeight?: number;
    maxWidth?: number;
    maxHeight?: number;
  }

  // What a new window is made with; `skip` makes an object for an existing window instead.
  interface WindowOptions {
    skip?: boolean;
    url?: string;
    center?: boolean;
    x?: number;
    y?: number;
    width?: number;
    height?: number;
    minWidth?: number;
    minHeight?: number;
    maxWidth?: number;
    maxHeight?: number;
    resizable?: boolean;
    title?: string;
    fullscreen?: boolean;
    focus?: boolean;
    focusable?: boolean;
    transparent?: boolean;
    maximized?: boolean;
    visible?: boolean;
    decorations?: boolean;
    alwaysOnTop?: boolean;
    alwaysOnBottom?: boolean;
    contentProtected?: boolean;
    skipTaskbar?: boolean;
    shadow?: boolean;
    theme?: Theme;
    titleBarStyle?: TitleBarStyle;
    hiddenTitle?: boolean;
    // Sent as the parent's label.
    parent?: Window | WebviewWindow | string;
    visibleOnAllWorkspaces?: boolean;
    windowEffects?: Effects;
    backgroundColor?: Color;
    minimizable?: boolean;
    maximizable?: boolean;
    closable?: boolean;
  }

  interface CloseRequestedEvent {
    event: EventName;
    id: number;
    preventDefault(): void;
    isPreventDefault(): boolean;
  }

  interface CloseRequestedEventConstructor {
    new (event: Event<null>): CloseRequestedEvent;
    readonly prototype: CloseRequestedEvent;
  }

  // A native window by its label: a method for each command of the window group.
  interface Window extends EventSource {
    readonly label: string;
    onResized(handler: EventCallback<PhysicalSize>): Promise<UnlistenFn>;
    onMoved(handler: EventCallback<PhysicalPosition>): Promise<UnlistenFn>;
    onScaleChanged(handler: EventCallback<EventPayloads['orvanta://scale-change']>): Promise<UnlistenFn>;
    onThemeChanged(handler: EventCallback<Theme>): Promise<UnlistenFn>;
    // The window is destroyed after the handler unless the handler prevents it.
    onCloseRequested(handler: (event: CloseRequestedEvent) => void | Promise<void>): Promise<UnlistenFn>;

    scaleFactor(): Promise<number>;
    innerPosition(): Promise<PhysicalPosition>;
    outerPosition(): Promise<PhysicalPosition>;
    innerSize(): Promise<PhysicalSize>;
    outerSize(): Promise<PhysicalSize>;
    isFullscreen(): Promise<boolean>;
    isMinimized(): Promise<boolean>;
    isMaximized(): Promise<boolean>;
    isFocused(): Promise<boolean>;
    isDecorated(): Promise<boolean>;
    isResizable(): Promise<boolean>;
    isMaximizable(): Promise<boolean>;
    isMinimizable(): Promise<boolean>;
    isClosable(): Promise<boolean>;
    isVisible(): Promise<boolean>;
    isEnabled(): Promise<boolean>;
    isAlwaysOnTop(): Promise<boolean>;
    title(): Promise<string>;
    theme(): Promise<Theme | null>;

    center(): Promise<void>;
    close(): Promise<void>;
    destroy(): Promise<void>;
    hide(): Promise<void>;
    show(): Promise<void>;
    maximize(): Promise<void>;
    unmaximize(): Promise<void>;
    toggleMaximize(): Promise<void>;
    minimize(): Promise<void>;
    unminimize(): Promise<void>;
    requestUserAttention(requestType: UserAttentionType | null): Promise<void>;
    setAlwaysOnBottom(alwaysOnBottom: boolean): Promise<void>;
    setAlwaysOnTop(alwaysOnTop: boolean): Promise<void>;
    setBackgroundColor(color: Color | null): Promise<void>;
    setBadgeCount(count?: number): Promise<void>;
    setBadgeLabel(label?: string): Promise<void>;
    setClosable(closable: boolean): Promise<void>;
    setContentProtected(contentProtected: boolean): Promise<void>;
    setCursorGrab(grab: boolean): Promise<void>;
    setCursorIcon(icon: CursorIcon): Promise<void>;
    setCursorPosition(position: AnyPosition): Promise<void>;
    setCursorVisible(visible: boolean): Promise<void>;
    setDecorations(decorations: boolean): Promise<void>;
    setEffects(effects: Effects): Promise<void>;
    setEnabled(enabled: boolean): Promise<void>;
    setFocus(): Promise<void>;
    setFocusable(focusable: boolean): Promise<void>;
    setFullscreen(fullscreen: boolean): Promise<void>;
    setIcon(icon: ImageSource): Promise<void>;
    setIgnoreCursorEvents(ignore: boolean): Promise<void>;
    setMaxSize(size: AnySize | null | undefined): Promise<void>;
    setMaximizable(maximizable: boolean): Promise<void>;
    setMinSize(size: AnySize | null | undefined): Promise<void>;
    setMinimizable(minimizable: boolean): Promise<void>;
    setOverlayIcon(icon?: ImageSource): Promise<void>;
    setPosition(position: AnyPosition): Promise<void>;
    setProgressBar(state: ProgressBarState): Promise<void>;
    setResizable(resizable: boolean): Promise<void>;
    setShadow(enable: boolean): Promise<void>;
    setSimpleFullscreen(fullscreen: boolean): Promise<void>;
    setSize(size: AnySize): Promise<void>;
    setSizeConstraints(constraints: SizeConstraints | null | undefined): Promise<void>;
    setSkipTaskbar(skip: boolean): Promise<void>;
    setTheme(theme?: Theme | null): Promise<void>;
    setTitle(title: string): Promise<void>;
    setTitleBarStyle(style: TitleBarStyle): Promise<void>;
    setVisibleOnAllWorkspaces(visible: boolean): Promise<void>;
    startDragging(): Promise<void>;
    startResizeDragging(direction: ResizeDirection): Promise<void>;
  }

  interface WindowConstructor {
    new (label: string, options?: WindowOptions): Window;
    readonly prototype: Window;
    getCurrent(): Window;
    getAll(): Promise<Window[]>;
    getByLabel(label: string): Promise<Window | null>;
  }

  interface WindowNamespace {
    readonly CloseRequestedEvent: CloseRequestedEventConstructor;
    readonly Effect: EffectEnum;
    readonly EffectState: EffectStateEnum;
    readonly LogicalPosition: LogicalPositionConstructor;
    readonly LogicalSize: LogicalSizeConstructor;
    readonly PhysicalPosition: PhysicalPositionConstructor;
    readonly PhysicalSize: PhysicalSizeConstructor;
    readonly ProgressBarStatus: ProgressBarStatusEnum;
    readonly UserAttentionType: UserAttentionTypeEnum;
    readonly Window: WindowConstructor;
    availableMonitors(): Promise<Monitor[]>;
    currentMonitor(): Promise<Monitor | null>;
    cursorPosition(): Promise<PhysicalPosition>;
    getAllWindows(): Promise<Window[]>;
    getCurrentWindow(): Window;
    monitorFromPoint(x: number, y: number): Promise<Monitor | null>;
    primaryMonitor(): Promise<Monitor | null>;
  }

  // ---- webview ------------------------------------------------------------------------------

  interface WebviewOptions {
    skip?: boolean;
    url?: string;
    x?: number;
    y?: number;
    width?: number;
    height?: number;
    transparent?: boolean;
    focus?: boolean;
    dragDropEnabled?: boolean;
    acceptFirstMouse?: boolean;
    userAgent?: string;
    incognito?: boolean;
    proxyUrl?: string;
    zoomHotkeysEnabled?: boolean;
    backgroundColor?: Color;
    devtools?: boolean;
  }

  // What only a web view does; a web view window does it too.
  interface WebviewMethods {
    position(): Promise<PhysicalPosition>;
    size(): Promise<PhysicalSize>;
    setZoom(scaleFactor: number): Promise<void>;
    reparent(window: Window | WebviewWindow | string): Promise<void>;
    clearAllBrowsingData(): Promise<void>;
    setAutoResize(autoResize: boolean): Promise<void>;
  }

  interface Webview extends EventSource, WebviewMethods {
    readonly label: string;
    readonly window: Window;
    close(): Promise<void>;
    hide(): Promise<void>;
    show(): Promise<void>;
    setFocus(): Promise<void>;
    setPosition(position: AnyPosition): Promise<void>;
    setSize(size: AnySize): Promise<void>;
    setBackgroundColor(color: Color | null): Promise<void>;
  }

  interface WebviewConstructor {
    new (window: Window, label: string, options?: WebviewOptions): Webview;
    readonly prototype: Webview;
    getCurrent(): Webview;
    getAll(): Promise<Webview[]>;
    getByLabel(label: string): Promise<Webview | null>;
  }

  interface WebviewNamespace {
    readonly Webview: WebviewConstructor;
    getAllWebviews(): Promise<Webview[]>;
    getCurrentWebview(): Webview;
  }

  // A window with a web view of the same label: the window's methods, and the web view's own.
  interface WebviewWindow extends Window, WebviewMethods {}

  type WebviewWindowOptions = WindowOptions & Omit<WebviewOptions, 'x' | 'y' | 'width' | 'height'>;

  interface WebviewWindowConstructor {
    new (label: string, options?: WebviewWindowOptions): WebviewWindow;
    readonly prototype: WebviewWindow;
    getCurrent(): WebviewWindow;
    getAll(): Promise<WebviewWindow[]>;
    getByLabel(label: string): Promise<WebviewWindow | null>;
  }

  interface WebviewWindowNamespace {
    readonly WebviewWindow: WebviewWindowConstructor;
    getAllWebviewWindows(): Promise<WebviewWindow[]>;
    getCurrentWebviewWindow(): WebviewWindow;
  }

  // ---- opener -------------------------------------------------------------------------------

  interface OpenerNamespace {
    // `openWith` names the program; left out, the system's default opens it.
    openUrl(url: string | URL, openWith?: string): Promise<void>;
    openPath(path: string, openWith?: string): Promise<void>;
    revealItemInDir(paths: string | string[]): Promise<null>;
  }

  // ---- the object ---------------------------------------------------------------------------

  interface GlobalApi {
    readonly app: AppNamespace;
    readonly core: CoreNamespace;
    readonly dpi: DpiNamespace;
    readonly event: EventNamespace;
    readonly image: ImageNamespace;
    readonly menu: MenuNamespace;
    readonly mocks: MocksNamespace;
    readonly opener: OpenerNamespace;
    readonly path: PathNamespace;
    readonly tray: TrayNamespace;
    readonly webview: WebviewNamespace;
    readonly webviewWindow: WebviewWindowNamespace;
    readonly window: WindowNamespace;
  }
}
