; The Windows installer, built with NSIS by scripts/build-windows.sh:
;   makensis -DSTAGE=<folder of the files> -DICON=<quillon.ico> -DVERSION=<x.y.z>
;            -DOUTFILE=<installer> quillon.nsi
; Installs into Program Files for every user, with a Start-menu entry, optionally the autostart
; at logon (the Options window's own Run value; /AUTOSTART chooses it in a silent run), the
; apply service (quillon-apply-service, LocalSystem), through which Quillon changes the network
; settings for a user without rights and without a UAC prompt (/GROUP=<group> admits that local
; group's members to it in place of the interactive users), and an uninstaller in Apps &
; features that removes all of that again. Settings stay: they live in
; each user's %APPDATA%\Quillon, and a settings.ini beside the program keeps its folder.
; A 64-bit installer for the 64-bit program: it starts only where the program can run, and
; writes the 64-bit views of the registry and of Program Files.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillon"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE '"$INSTDIR\quillon.exe" -h'

Name "Quillon ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quillon"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Quillon"
VIAddVersionKey "CompanyName" "Quillon"
VIAddVersionKey "FileDescription" "Quillon installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var ServiceGroup

Section "Quillon" SectionProgram
  SectionIn RO
  SetShellVarContext all
  ; A service of an earlier install still runs its program: stopped and removed first.
  ${If} ${FileExists} "$INSTDIR\quillon-apply-service.exe"
    ExecWait '"$INSTDIR\quillon-apply-service.exe" --remove'
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${STAGE}\quillon.exe"
  File "${STAGE}\quillon-restore-watcher.exe"
  File "${STAGE}\quillon-apply-service.exe"
  File "${STAGE}\README.md"
  File "${STAGE}\LICENSE"
  SetOutPath "$INSTDIR\QLN-Help"
  File /r "${STAGE}\QLN-Help\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Registered and started; the program then needs no UAC prompt to apply a profile.
  ExecWait '"$INSTDIR\quillon-apply-service.exe" --install "$ServiceGroup"' $0
  ${If} $0 != 0
    DetailPrint "The apply service could not be installed ($0): Quillon asks UAC instead."
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\Quillon.lnk" "$INSTDIR\quillon.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillon"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Quillon developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillon.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The same value the Options window's autostart box writes, so the two agree.
Section /o "Start Quillon in the tray at logon" SectionAutostart
  WriteRegStr HKCU "${RUN_KEY}" "Quillon" '${RUN_VALUE}'
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionAutostart} ${SF_SELECTED}
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/GROUP=" $ServiceGroup
  ${If} ${Errors}
    StrCpy $ServiceGroup ""
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  ExecWait '"$INSTDIR\quillon-apply-service.exe" --remove'
  Delete "$SMPROGRAMS\Quillon.lnk"
  ; Only an autostart of this copy: a portable copy's entry names its own folder.
  ReadRegStr $0 HKCU "${RUN_KEY}" "Quillon"
  ${If} $0 == '${RUN_VALUE}'
    DeleteRegValue HKCU "${RUN_KEY}" "Quillon"
  ${EndIf}
  Delete "$INSTDIR\quillon.exe"
  Delete "$INSTDIR\quillon-restore-watcher.exe"
  Delete "$INSTDIR\quillon-apply-service.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE"
  RMDir /r "$INSTDIR\QLN-Help"
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: a settings.ini kept beside the program stays, and its folder with it.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
