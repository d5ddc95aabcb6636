// The uninstall program's own texts, Windows-1250, in the installer's style.
#pragma once

namespace app::text {

inline constexpr const char* UninstallTitle = "Deinstalator";
inline constexpr const char* UninstallCaption = "Deinstalacja: Kodrix v2.5";
// %s: the install folder.
inline constexpr const char* UninstallQuestion = "Czy na pewno usun\xB9\xE6 Kodrix v2.5 z katalogu %s?";  // usunąć
inline constexpr const char* Removing = "Usuwanie...";
inline constexpr const char* Removed = "Kodrix v2.5 zosta\xB3 usuni\xEAty z komputera.";  // został usunięty
inline constexpr const char* KeptHeading = "Pozostawiono:";
inline constexpr const char* FailedHeading = "Nie uda\xB3o si\xEA usun\xB9\xE6:";  // Nie udało się usunąć
// %s: a path or an extension.
inline constexpr const char* KeptChanged = "%s (zmieniony po instalacji)";
inline constexpr const char* KeptNotAFile = "%s (w miejscu pliku jest co\x9C innego)";            // coś
inline constexpr const char* KeptUnrecorded = "%s (nie ma go w zapisie instalacji)";
inline constexpr const char* KeptUserFiles = "%s (zawiera pliki u\xBFytkownika)";                 // użytkownika
inline constexpr const char* KeptAssociation = "skojarzenie %s (nale\xBFy teraz do innego programu)";  // należy
inline constexpr const char* KeptShortcut = "%s (wskazuje inny program)";
// Refusals: nothing was removed. %s: the file.
inline constexpr const char* LogMissing =
    "B\xB3\xB9" "d! Nie znaleziono dziennika deinstalacji %s! Niczego nie usuni\xEAto.";
inline constexpr const char* LogDamaged =
    "B\xB3\xB9" "d! Dziennik deinstalacji %s jest uszkodzony! Niczego nie usuni\xEAto.";
inline constexpr const char* RecordMissing =
    "B\xB3\xB9" "d! Nie znaleziono zapisu instalacji %s! Niczego nie usuni\xEAto.";
inline constexpr const char* RecordDamaged =
    "B\xB3\xB9" "d! Zapis instalacji %s jest uszkodzony! Niczego nie usuni\xEAto.";
inline constexpr const char* EditorRunning =
    "Kodrix jest uruchomiony (%s). Zamknij go i spr\xF3" "buj ponownie. Niczego nie usuni\xEAto.";  // spróbuj
inline constexpr const char* MachineBusy = "Niczego nie usuni\xEAto.";

}  // namespace app::text
