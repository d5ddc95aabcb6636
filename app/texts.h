// The installer's own texts, as Windows-1250 bytes. The product's uninstall program and
// editor read some of them back (key names, log lines), so they never change.
#pragma once

namespace app::text {

inline constexpr const char* AppTitle = "Instalator";
inline constexpr const char* MainCaption = "Instalacja: Kodrix v2.5";
inline constexpr const char* ProductTitle = "Kodrix v2.5";
inline constexpr const char* ProductVersion = "2.5";
inline constexpr const char* Publisher = "Velmor";
inline constexpr const char* HomePage = "http://www.kodrix.velmor.pl/";
inline constexpr const char* DefaultFolder = "C:\\Kodrixv2.5";
inline constexpr const char* FolderName = "Kodrixv2.5";

// Captions.
inline constexpr const char* Next = "&Dalej";
inline constexpr const char* Cancel = "&Anuluj";
inline constexpr const char* Finish = "Zako\xF1" "cz";                         // Zakończ
inline constexpr const char* InstallGroup = " Instalacja: ";
inline constexpr const char* FinishGroup = " Zako\xF1" "czenie: ";            // Zakończenie
inline constexpr const char* FolderLabel = "&Katalog:";
inline constexpr const char* Success = "Instalacja zako\xF1" "czy\xB3" "a si\xEA sukcesem!";
inline constexpr const char* ChooserCaption = "Katalog...";
inline constexpr const char* Ok = "&OK";

// Status line of the install page.
inline constexpr const char* Copying = "Kopiowanie plik\xF3w...";                 // plików
inline constexpr const char* Unpacking = "Dekompresuje pliki...Prosze czeka\xE6!"; // czekać
inline constexpr const char* Searching = "Wyszukiwanie sk\xB3" "adnik\xF3w...";   // składników
inline constexpr const char* Configuring = "Konfigurowanie...";
inline constexpr const char* Shortcuts = "Tworzenie skr\xF3t\xF3w...";           // skrótów

// Errors of the associations.
inline constexpr const char* RegistryTestError =
    "B\xB3\xB9" "d! Wyst\xB9pi\xB3 b\xB3\xB9" "d wzwi\xB9zany z rejestrem!";
inline constexpr const char* RegistryWriteError =
    "B\xB3\xB9" "d! Wyst\xB9pi\xB3 b\xB3\xB9" "d przy rejestracji plik\xF3w!";
// Entries of the payload that could not be installed: first path, then the count.
inline constexpr const char* ExtractFailed =
    "B\xB3\xB9" "d! Nie uda\xB3" "o si\xEA rozpakowa\xE6 pliku %s (b\xB3\xEA" "dnych plik\xF3w: %d)!";
// The archive's directory is damaged: its entries past the damage were never reached.
inline constexpr const char* ArchiveDamaged =
    "B\xB3\xB9" "d! Archiwum instalacyjne jest uszkodzone (b\xB3\xEA" "dnych plik\xF3w: %d)!";
// Another install or uninstall holds the machine (plat::TryLockMachine); nothing was changed.
inline constexpr const char* OtherInstallRunning =
    "Trwa inna instalacja lub deinstalacja programu Kodrix. Zaczekaj, a\xBF si\xEA zako\xF1" "czy, i spr\xF3" "buj "
    "ponownie.";  // aż się zakończy, spróbuj

// Registry and file names.
inline constexpr const char* ConfigKey = "Software\\Velmor\\Kodrix2.5\\";
inline constexpr const char* FileType = "KodrixFile";
inline constexpr const char* BackupPrefix = "KrT";
inline constexpr const char* EditVerb = "Edytuj";  // the second verb's key below the file type's "shell"
inline constexpr const char* EditVerbCaption = "Otw\xF3rz w Kodrix...";           // Otwórz
inline constexpr const char* ProgramFile = "Kodrix.exe";
inline constexpr const char* LinkName = "Kodrix";
inline constexpr const char* LogFile = "uninstall.dat";
inline constexpr const char* RecordFile = "uninstall.rec";  // the install record beside the log
inline constexpr const char* UninstallProgram = "Uninstall.exe";
inline constexpr const char* TempArchive = "kodrix.tmp";

}  // namespace app::text
