; A shortcut's AppUserModelID (System.AppUserModel.ID), the one the program's own windows carry, so
; that the taskbar groups them with the shortcut that started them. NSIS's CreateShortcut cannot
; set it; the shell link's property store can.

!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"
!define IID_IPropertyStore "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}"
!define PKEY_AppUserModel_ID_FMTID "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}"
!define VT_LPWSTR 31

; Vtable slots: IUnknown 0-2; IPersistFile Load 5, Save 6; IPropertyStore SetValue 6, Commit 7.
!macro SetShortcutAppId shortcut id
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellLink}", p 0, i 1, g "${IID_IShellLinkW}", *p .r1) i .r0'
  ${If} $0 = 0
    System::Call '$1->0(g "${IID_IPersistFile}", *p .r2) i .r0'
    ${If} $0 = 0
      System::Call '$2->5(w "${shortcut}", i 2) i .r0'
      ${If} $0 = 0
        System::Call '$1->0(g "${IID_IPropertyStore}", *p .r3) i .r0'
        ${If} $0 = 0
          ; PROPERTYKEY {fmtid, pid 5}; PROPVARIANT {VT_LPWSTR, three reserved words, the text}.
          System::Call '*(g "${PKEY_AppUserModel_ID_FMTID}", i 5) p .r4'
          System::Call '*(&i2 ${VT_LPWSTR}, &i2 0, &i2 0, &i2 0, w "${id}", p 0) p .r5'
          System::Call '$3->6(p r4, p r5) i .r0'
          ${If} $0 = 0
            System::Call '$3->7() i .r0'
          ${EndIf}
          ${If} $0 = 0
            System::Call '$2->6(p 0, i 1) i .r0'
          ${EndIf}
          System::Free $5
          System::Free $4
          System::Call '$3->2()'
        ${EndIf}
      ${EndIf}
      System::Call '$2->2()'
    ${EndIf}
    System::Call '$1->2()'
  ${EndIf}
  ${If} $0 <> 0
    DetailPrint "The shortcut's AppUserModelID could not be set (error $0)"
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
!macroend
