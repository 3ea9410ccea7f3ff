; The WebView2 runtime, as Microsoft documents the check for it: a runtime is installed when the
; client key's "pv" value is present and is neither empty nor "0.0.0.0", machine-wide (the 32-bit
; registry view: WOW6432Node on 64-bit Windows) or for the current user.
; Without one, Microsoft's bootstrapper is downloaded and run silently; a failure of either stops
; the installer with a message and a non-zero status, before anything of the program is written.

!define WEBVIEW2_CLIENT_KEY "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define /ifndef WEBVIEW2_FAILED_STATUS 3

; Leaves "1" in $R9 when a runtime is installed, "0" otherwise.
!macro WebView2Installed
  SetRegView 32
  ReadRegStr $R9 HKLM "SOFTWARE\${WEBVIEW2_CLIENT_KEY}" "pv"
  SetRegView 64
  ${If} $R9 == ""
  ${OrIf} $R9 == "0.0.0.0"
    ReadRegStr $R9 HKCU "Software\${WEBVIEW2_CLIENT_KEY}" "pv"
  ${EndIf}
  ${If} $R9 == ""
  ${OrIf} $R9 == "0.0.0.0"
    StrCpy $R9 0
  ${Else}
    StrCpy $R9 1
  ${EndIf}
!macroend

!macro WebView2Failed text
  DetailPrint "${text}"
  MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
  SetErrorLevel ${WEBVIEW2_FAILED_STATUS}
  Quit
!macroend

!macro EnsureWebView2Runtime url
  !insertmacro WebView2Installed
  ${If} $R9 == 0
    DetailPrint "Downloading the Microsoft Edge WebView2 runtime's installer"
    InitPluginsDir
    StrCpy $R8 "$PLUGINSDIR\MicrosoftEdgeWebview2Setup.exe"
    ; urlmon speaks HTTPS through the system's own network stack; a stale cached copy is dropped first.
    System::Call 'wininet::DeleteUrlCacheEntryW(w "${url}") i'
    System::Call 'urlmon::URLDownloadToFileW(p 0, w "${url}", w "$R8", i 0, p 0) i .R7'
    ; The system's cache keeps a copy of what it downloads (an error page too); it goes at once.
    System::Call 'wininet::DeleteUrlCacheEntryW(w "${url}") i'
    ${If} $R7 != 0
    ${OrIfNot} ${FileExists} "$R8"
      !insertmacro WebView2Failed "The Microsoft Edge WebView2 runtime, which ${PRODUCT} needs, could not be downloaded from ${url} (error $R7). Check the connection and run this installer again."
    ${EndIf}
    DetailPrint "Installing the Microsoft Edge WebView2 runtime"
    ClearErrors
    ExecWait '"$R8" /silent /install' $R7
    ${If} ${Errors}
      StrCpy $R7 "not started"
    ${EndIf}
    Delete "$R8"
    !insertmacro WebView2Installed
    ${If} $R7 != 0
    ${OrIf} $R9 == 0
      !insertmacro WebView2Failed "The Microsoft Edge WebView2 runtime, which ${PRODUCT} needs, could not be installed (status $R7). Run this installer again, or install the runtime from https://developer.microsoft.com/microsoft-edge/webview2/ first."
    ${EndIf}
  ${EndIf}
!macroend
