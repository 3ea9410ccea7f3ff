; Orvanta's Windows installer: a per-user install (no elevation) into the user's programs folder,
; which brings the WebView2 runtime with Microsoft's bootstrapper when the machine has none.
; Built on Linux with makensis by packaging/windows/build-installer.sh, which passes every /D below.
;
;   PRODUCT, VERSION, PUBLISHER, IDENTIFIER   the product's identity (IDENTIFIER: its AppUserModelID)
;   PROGRAM_DIR                               the folder holding orvanta.exe, WebView2Loader.dll
;                                             and effective-permissions.md
;   ICON                                      the product's .ico
;   BOOTSTRAPPER_URL                          where Microsoft's WebView2 bootstrapper is downloaded from
;   BOOTSTRAPPER_SIGNER                       the common name its signer's certificate must carry
;   SIGNATURE_CHECK                           the built signature checker (signature_check.cpp)
;   OUTFILE                                   the installer to write

!ifndef PRODUCT | VERSION | PUBLISHER | IDENTIFIER | PROGRAM_DIR | ICON | OUTFILE
  !error "build-installer.sh passes PRODUCT, VERSION, PUBLISHER, IDENTIFIER, PROGRAM_DIR, ICON and OUTFILE"
!endif
!ifndef BOOTSTRAPPER_URL | BOOTSTRAPPER_SIGNER | SIGNATURE_CHECK
  !error "build-installer.sh passes BOOTSTRAPPER_URL, BOOTSTRAPPER_SIGNER and SIGNATURE_CHECK"
!endif

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!addincludedir "${__FILEDIR__}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WebView2Runtime.nsh
!include ShortcutAppId.nsh
!include ProgramInUse.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${IDENTIFIER}"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

; The installer's own version block, from the product's.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvanta.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_COMPONENTSPAGE_TEXT_TOP "Your profile (cookies, storage, cache) stays unless you tick it below."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Where an earlier install, of any version, lies; the new one goes there unless the user picks
; another folder.
Var PreviousLocation

Function .onInit
  SetShellVarContext current
  SetRegView 64
  ReadRegStr $PreviousLocation HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $PreviousLocation != ""
    StrCpy $INSTDIR $PreviousLocation
  ${EndIf}
FunctionEnd

; Nothing is changed before the program is known not to be running and the runtime is there, so
; that a failure leaves nothing half-installed.
Section "-Before anything is written"
  ${If} $PreviousLocation != ""
    !insertmacro RefuseWhileRunning "$PreviousLocation"
  ${EndIf}
  !insertmacro RefuseWhileRunning "$INSTDIR"
  !insertmacro EnsureWebView2Runtime "${BOOTSTRAPPER_URL}" "${BOOTSTRAPPER_SIGNER}"
SectionEnd

Section "-Program"
  ; An earlier version's uninstaller takes away what that version wrote (the profile stays); it
  ; runs in place (_?=) so that the installer waits for it, and so cannot delete itself.
  ${If} $PreviousLocation != ""
  ${AndIf} ${FileExists} "$PreviousLocation\${UNINSTALLER}"
    DetailPrint "Removing the installed version first"
    ExecWait '"$PreviousLocation\${UNINSTALLER}" /S _?=$PreviousLocation' $0
    Delete "$PreviousLocation\${UNINSTALLER}"
    RMDir "$PreviousLocation"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${PROGRAM_DIR}\orvanta.exe"
  File "${PROGRAM_DIR}\WebView2Loader.dll"
  File "${PROGRAM_DIR}\effective-permissions.md"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\orvanta.exe" "" "$INSTDIR\orvanta.exe" 0
  !insertmacro SetShortcutAppId "${SHORTCUT}" "${IDENTIFIER}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\orvanta.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "-un.Program"
  Delete "$INSTDIR\orvanta.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\effective-permissions.md"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd

; The web view keeps the user's profile under the local application-data folder, named after the
; application identifier. It is the user's data: it goes only when asked for.
Section /o "un.Delete my profile (cookies, storage, cache)" un.Profile
  RMDir /r "$LOCALAPPDATA\${IDENTIFIER}"
SectionEnd

Function un.onInit
  SetShellVarContext current
  SetRegView 64
  !insertmacro RefuseWhileRunning "$INSTDIR"
  ; /DeleteProfile on the command line (silent mode has no page) asks for the profile to go too.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DeleteProfile" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${un.Profile} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
