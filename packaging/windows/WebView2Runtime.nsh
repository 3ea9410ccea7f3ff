; The WebView2 runtime, as Microsoft documents the check for it: a runtime is installed when the
; client key's "pv" value is present and is neither empty nor "0.0.0.0", machine-wide (the 32-bit
; registry view: WOW6432Node on 64-bit Windows) or for the current user.
; Without one, Microsoft's bootstrapper is downloaded and run silently, once its Authenticode
; signature is found valid and its signer is the expected publisher; a failure of any step stops
; the installer with a message and a non-zero status, before anything of the program is written.
; SIGNATURE_CHECK names the checker that build-installer.sh builds (signature_check.cpp).

!define WEBVIEW2_CLIENT_KEY "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define /ifndef WEBVIEW2_FAILED_STATUS 3
!define /ifndef GENERIC_READ 0x80000000
!define /ifndef FILE_SHARE_READ 1
!define /ifndef OPEN_EXISTING 3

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

; Leaves "0" in $R7 when the file at $R8 is signed by the expected publisher through a chain to a
; trusted root; otherwise the checker's status: 2 for another signer, else the reason for refusing
; the signature (an HRESULT).
!macro CheckBootstrapperSignature signer
  File "/oname=$PLUGINSDIR\signature_check.exe" "${SIGNATURE_CHECK}"
  ClearErrors
  ExecWait '"$PLUGINSDIR\signature_check.exe" "$R8" "${signer}"' $R7
  ${If} ${Errors}
    StrCpy $R7 "not started"
  ${ElseIf} $R7 <> 0
  ${AndIf} $R7 <> 2
    IntFmt $R7 "0x%08X" $R7
  ${EndIf}
!macroend

!macro EnsureWebView2Runtime url signer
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
    ; The file is held open, readable by others but writable by nobody, from its check until it
    ; has run, so that what runs is what was checked.
    System::Call 'kernel32::CreateFileW(w "$R8", i ${GENERIC_READ}, i ${FILE_SHARE_READ}, p 0, i ${OPEN_EXISTING}, i 0, p 0) p .R5'
    DetailPrint "Checking that the runtime's installer is signed by ${signer}"
    ${If} $R5 = -1
      StrCpy $R7 "not opened"
    ${Else}
      !insertmacro CheckBootstrapperSignature "${signer}"
    ${EndIf}
    ${If} $R7 != 0
      ${If} $R5 <> -1
        System::Call 'kernel32::CloseHandle(p R5)'
      ${EndIf}
      Delete "$R8"
      ${If} $R7 == 2
        !insertmacro WebView2Failed "The Microsoft Edge WebView2 runtime's installer downloaded from ${url} is signed by another publisher than ${signer}, so it was deleted without being run. Run this installer again, or install the runtime from https://developer.microsoft.com/microsoft-edge/webview2/ first."
      ${EndIf}
      !insertmacro WebView2Failed "The Microsoft Edge WebView2 runtime's installer downloaded from ${url} could not be verified as signed by ${signer} (error $R7), so it was deleted without being run. Run this installer again, or install the runtime from https://developer.microsoft.com/microsoft-edge/webview2/ first."
    ${EndIf}
    DetailPrint "Installing the Microsoft Edge WebView2 runtime"
    ClearErrors
    ExecWait '"$R8" /silent /install' $R7
    ${If} ${Errors}
      StrCpy $R7 "not started"
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p R5)'
    Delete "$R8"
    !insertmacro WebView2Installed
    ${If} $R7 != 0
    ${OrIf} $R9 == 0
      !insertmacro WebView2Failed "The Microsoft Edge WebView2 runtime, which ${PRODUCT} needs, could not be installed (status $R7). Run this installer again, or install the runtime from https://developer.microsoft.com/microsoft-edge/webview2/ first."
    ${EndIf}
  ${EndIf}
!macroend
