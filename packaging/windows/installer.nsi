; The Windows installer: installs for the current user alone, without
; administrator rights, with a Start-menu entry and an uninstaller that
; Settings > Apps lists. Made by scripts/package, which defines VERSION,
; STAGE (the portable build's folder), FILES (an include file naming each of
; its files), ICON and OUTFILE. /S installs and uninstalls without a word.
Target amd64-unicode  ; a 64-bit installer for a 64-bit application (and Wine without 32-bit support)
!define APP "Tilvo File Searcher"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TilvoFileSearcher"

Name "${APP}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${APP}"
Icon "${ICON}"
UninstallIcon "${ICON}"
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Tilvo File Searcher developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The files come from the list, one by one, so that the uninstaller removes
; those and nothing else from a folder the user may have chosen.
!macro InstallFile name
  File "${STAGE}/${name}"
!macroend
!macro RemoveFile name
  Delete "$INSTDIR\${name}"
!macroend

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !define FileMacro InstallFile
  !include "${FILES}"
  !undef FileMacro
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\${APP}.exe" "" "$INSTDIR\${APP}.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tilvo File Searcher developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP}.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP}.lnk"
  !define FileMacro RemoveFile
  !include "${FILES}"
  !undef FileMacro
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"  ; only when nothing else is left in it
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
