; The Lumaterra setup: the program, its data and help into the program
; folder, the screen-saver module into the Windows folder, the install record
; that tells the program where its folder is, Start-menu entries and an
; uninstaller. Built by scripts/package with makensis; everything it packs
; comes in through the defines below.
;   VERSION      1.2.3
;   PROGRAM_DIR  folder with Lumaterra.exe and Lumaterra.scr (the Windows build)
;   DATA_DIR     the program folder's data (map containers, city files, cloud data)
;   HELP_FILE    Lumaterra.chm
;   ART_DIR      the setup's pictures (welcome.bmp, header.bmp) and License.txt
;   HAVE_ICON    defined when ART_DIR holds the program's Lumaterra.ico
;   OUT_FILE     the setup to write
; A 64-bit setup for the 64-bit program: its registry view and folders are
; the program's own.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

!define PRODUCT "Lumaterra"
!define COMPANY "Novalith"
!define RECORD_KEY "Software\Novalith"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumaterra"
; The program's hidden window, found to end a running instance.
!define INSTANCE_CLASS "NVCWindow"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${COMPANY} ${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COMPANY}"

!ifdef HAVE_ICON
    !define MUI_ICON "${ART_DIR}\Lumaterra.ico"
    !define MUI_UNICON "${ART_DIR}\Lumaterra.ico"
!endif
!define MUI_WELCOMEFINISHPAGE_BITMAP "${ART_DIR}\welcome.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${ART_DIR}\welcome.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${ART_DIR}\header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${ART_DIR}\header.bmp"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT} ${VERSION} on your computer.$\r$\n$\r$\n${PRODUCT} paints the Earth as the Sun lights it at this very moment, with day and night, city lights, clouds and the atmosphere, and makes that picture your desktop wallpaper. A screen saver shows a second picture of its own.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${ART_DIR}\License.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgramNow
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Lumaterra.chm"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the ${PRODUCT} help"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The 544-byte install record: 16 bytes the program does not read, the
; folder mode (0: the data folder is in each user's application data), the
; per-user sub-folder flag, the program folder and the shared data folder
; (260 ANSI bytes each, zero-filled), 4 bytes not read. Written as raw bytes
; into the 64-bit view of the machine's registry, where the 64-bit program
; reads it.
Function WriteInstallRecord
    System::Call "*(&i8 0, &i8 0, &i2 0, &i2 0, &m260 '$INSTDIR', &m260 '$INSTDIR', &i4 0) p.r1"
    ; HKEY_LOCAL_MACHINE, KEY_SET_VALUE | KEY_WOW64_64KEY
    System::Call "advapi32::RegCreateKeyExW(p 0x80000002, w '${RECORD_KEY}', i 0, p 0, i 0, i 0x0102, p 0, *p .r2, p 0) i .r3"
    ${If} $3 == 0
        ; REG_BINARY
        System::Call "advapi32::RegSetValueExW(p r2, w '${PRODUCT}', i 0, i 3, p r1, i 544) i .r3"
        System::Call "advapi32::RegCloseKey(p r2)"
    ${EndIf}
    System::Free $1
    ${If} $3 != 0
        SetErrors
        DetailPrint "The install record could not be written (error $3)."
    ${EndIf}
FunctionEnd

; Starts the program as its Start-menu entry does, with the show command
; "normal": started without one, the program takes it for a start in the
; background and does not show its main dialog.
Function StartProgramNow
    ExecShell "open" "$INSTDIR\Lumaterra.exe" "" SW_SHOWNORMAL
FunctionEnd

Section "${PRODUCT} (required)" SectionProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${PROGRAM_DIR}\Lumaterra.exe"
    File "${HELP_FILE}"
    File "${ART_DIR}\License.txt"
    File "${DATA_DIR}\*.lmd"
    File "${DATA_DIR}\Cities.txt"
    File "${DATA_DIR}\Cities.dat"
    File "${DATA_DIR}\Countries.txt"
    File "${DATA_DIR}\Cities-NOTICE.txt"
    File "${DATA_DIR}\Clouds1.int"
    File "${DATA_DIR}\Clouds2.int"
    ClearErrors
    Call WriteInstallRecord
    ${If} ${Errors}
        MessageBox MB_ICONSTOP|MB_OK "Setup could not register ${PRODUCT} in the registry.$\r$\nPlease run Setup again as an administrator." /SD IDOK
        Abort
    ${EndIf}

    WriteUninstaller "$INSTDIR\Uninstall.exe"
    SetRegView 64
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Lumaterra.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    SetRegView lastused
SectionEnd

Section "Screen saver" SectionScreenSaver
    SetOutPath "$WINDIR"
    File "${PROGRAM_DIR}\Lumaterra.scr"
SectionEnd

Section "Start menu entries" SectionStartMenu
    SetShellVarContext all
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\Lumaterra.exe" "" "$INSTDIR\Lumaterra.exe" 0
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk" "$INSTDIR\Lumaterra.chm"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"
    SetShellVarContext current
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "The program, the maps of the Earth, the city list, the cloud data and the help."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionScreenSaver} "The ${PRODUCT} screen saver, put into the Windows folder so that Windows can offer it."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionStartMenu} "Start-menu entries for the program, its help and the uninstaller."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Ends a running instance the way a second start with -QUIT does, so that it
; gives the user's own wallpaper and screen saver back and saves its
; settings, and waits up to 20 seconds for it to be gone.
Function un.EndRunningInstance
    FindWindow $0 "${INSTANCE_CLASS}" "${PRODUCT}"
    ${If} $0 == 0
        Return
    ${EndIf}
    DetailPrint "Ending the running ${PRODUCT}..."
    ExecWait '"$INSTDIR\Lumaterra.exe" -QUIT'
    StrCpy $1 0
    ${Do}
        Sleep 250
        IntOp $1 $1 + 1
        FindWindow $0 "${INSTANCE_CLASS}" "${PRODUCT}"
        ${IfThen} $0 == 0 ${|} ${ExitDo} ${|}
    ${LoopWhile} $1 < 80
    ${If} $0 != 0
        MessageBox MB_ICONEXCLAMATION|MB_OK "${PRODUCT} is still running. Please quit it from its tray icon, then click OK." /SD IDOK
    ${EndIf}
FunctionEnd

Section "un.${PRODUCT}" SectionUninstallProgram
    SectionIn RO
    Call un.EndRunningInstance

    ; What setup put in place, and the working maps and thumbnails that the
    ; program unpacked from the containers into the same folder. Only named
    ; files: the folder itself is removed only when nothing else is left in it.
    Delete "$INSTDIR\Lumaterra.exe"
    Delete "$INSTDIR\Lumaterra.chm"
    Delete "$INSTDIR\License.txt"
    Delete "$INSTDIR\*.lmd"
    Delete "$INSTDIR\*.map"
    Delete "$INSTDIR\*.min"
    Delete "$INSTDIR\Cities.txt"
    Delete "$INSTDIR\Cities.dat"
    Delete "$INSTDIR\Countries.txt"
    Delete "$INSTDIR\Cities-NOTICE.txt"
    Delete "$INSTDIR\Clouds1.int"
    Delete "$INSTDIR\Clouds2.int"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"

    Delete "$WINDIR\Lumaterra.scr"
    ; The program's own autostart shortcut points at the program just removed.
    Delete "$SMSTARTUP\${PRODUCT}.lnk"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    SetShellVarContext current

    SetRegView 64
    DeleteRegValue HKLM "${RECORD_KEY}" "${PRODUCT}"
    DeleteRegKey /ifempty HKLM "${RECORD_KEY}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    SetRegView lastused
SectionEnd

; Off unless chosen: each user's settings, presets, pictures and cloud maps
; stay for a later installation.
Section /o "un.My settings and pictures" SectionUninstallUserData
    RMDir /r "$APPDATA\${COMPANY}\${PRODUCT}"
    RMDir "$APPDATA\${COMPANY}"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionUninstallProgram} "The program, its maps and data, the screen saver and the Start-menu entries."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionUninstallUserData} "Your settings, presets, camera paths, pictures and cloud maps. Leave this off to keep them for a later installation."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
