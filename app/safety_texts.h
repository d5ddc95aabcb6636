// Texts of the checks before an install changes anything, and of its withdrawal, as
// Windows-1250 bytes.
#pragma once

namespace app::text {

// The payload fails its test pass, or names one of the installer's own files.
inline constexpr const char* PayloadDamaged =
    "B\xB3\xB9" "d! Instalator jest uszkodzony: plik %s w archiwum instalacyjnym jest b\xB3\xEA" "dny. "
    "Pobierz instalator ponownie.";  // Błąd, błędny
inline constexpr const char* PayloadUnreadable =
    "B\xB3\xB9" "d! Instalator jest uszkodzony: nie mo\xBF" "na odczyta\xE6 archiwum instalacyjnego. "
    "Pobierz instalator ponownie.";  // można odczytać
inline constexpr const char* PayloadOwnFile =
    "B\xB3\xB9" "d! Archiwum instalacyjne zawiera plik %s, kt\xF3ry nale\xBFy do instalatora!";  // który należy
// Needed and free space, each as "12,3 MB".
inline constexpr const char* NoSpace =
    "Za ma\xB3o miejsca na dysku %s: potrzeba %s, wolne %s. Zwolnij miejsce i spr\xF3" "buj ponownie.";  // mało, spróbuj
inline constexpr const char* EditorRunningInFolder =
    "Program Kodrix jest uruchomiony z katalogu %s. Zamknij go i spr\xF3" "buj ponownie.";
inline constexpr const char* TargetIsFile =
    "Nie mo\xBF" "na utworzy\xE6 katalogu %s: w jego miejscu jest plik.";  // można utworzyć
inline constexpr const char* TargetNotMade = "Nie mo\xBF" "na utworzy\xE6 katalogu %s.";
inline constexpr const char* TargetNotWritable = "Nie mo\xBF" "na zapisywa\xE6 w katalogu %s.";  // zapisywać
inline constexpr const char* UnfinishedNotWithdrawn =
    "Nie uda\xB3" "o si\xEA wycofa\xE6 przerwanej instalacji w katalogu %s.";  // udało się wycofać
inline constexpr const char* ConfirmCancel = "Przerwa\xE6 instalacj\xEA?";  // Przerwać instalację
inline constexpr const char* Cancelled = "Instalacja zosta\xB3" "a przerwana.";  // została
// The one line after a failure or a cancel: everything put back, or not.
inline constexpr const char* Withdrawn = "Zmiany zosta\xB3y wycofane.";  // zostały
inline constexpr const char* NotAllWithdrawn = "Nie wszystkie zmiany uda\xB3o si\xEA wycofa\xE6:";  // udało się wycofać
inline constexpr const char* ShortcutFailed = "B\xB3\xB9" "d! Nie uda\xB3o si\xEA utworzy\xE6 skr\xF3tu %s!";  // utworzyć skrótu
// A later version is installed: the question of the window, and the refusal.
inline constexpr const char* AskDowngrade =
    "Zainstalowana jest nowsza wersja programu Kodrix (%s). Czy zast\xB9pi\xE6 j\xB9 wersj\xB9 2.5?";  // zastąpić ją wersją
inline constexpr const char* NewerInstalled =
    "Zainstalowana jest nowsza wersja programu Kodrix (%s). Wersja 2.5 nie zosta\xB3" "a zainstalowana.";
// The unattended mode refuses a drive's root as the install folder.
inline constexpr const char* DriveRootRefused =
    "B\xB3\xB9" "d! Nie mo\xBF" "na instalowa\xE6 programu w katalogu g\xB3\xF3wnym dysku %s. "
    "Podaj katalog, np. /D=C:\\Kodrixv2.5";  // Błąd! Nie można instalować ... głównym
// A file of an earlier install that the user changed is kept beside the new one, as
// "<name>.bak" (then ".bak1", ...).
inline constexpr const char* KeptSuffix = ".bak";
inline constexpr const char* UndoFile = "install.undo";

}  // namespace app::text
