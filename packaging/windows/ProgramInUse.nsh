; Windows keeps a running program's file from being written, replaced or deleted. Finding that
; before anything is changed keeps an upgrade or a removal from stopping half-way, with the old
; version's uninstaller already gone and the new files not yet written.

!define /ifndef PROGRAM_IN_USE_STATUS 4

!macro RefuseWhileRunning folder
  ${If} ${FileExists} "${folder}\orvanta.exe"
    ClearErrors
    FileOpen $R6 "${folder}\orvanta.exe" a
    ${If} ${Errors}
      DetailPrint "${PRODUCT} is running from ${folder}"
      MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is running. Close it, then run this again." /SD IDOK
      SetErrorLevel ${PROGRAM_IN_USE_STATUS}
      Quit
    ${EndIf}
    FileClose $R6
  ${EndIf}
!macroend
