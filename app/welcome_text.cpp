// The welcome page's text: 22 lines, Windows-1250.
#include "app/welcome_text.h"

namespace app {

// The lines live in a function-local static, built once on the first call. The returned reference
// therefore stays valid for the rest of the program, and later calls neither copy nor rebuild the
// list.
const std::vector<std::string>& WelcomeLines() {
    static const std::vector<std::string> lines = {
        "     Kodrix v2.5",
        "   =============",
        "",
        "Kodrix to edytor j\xEAzyka HTML, kt\xF3ry pomaga budowa\xE6 strony",
        "internetowe z u\xBFyciem PHP i JavaScript. Obs\xB3uguje arkusze",
        "styl\xF3w CSS oraz bazy danych MySQL, pod\x9Cwietla sk\xB3" "adni\xEA",
        "i podpowiada znaczniki, atrybuty oraz funkcje. Przyk\xB3" "adem",
        "strony zrobionej w ca\xB3o\x9C" "ci w Kodrix jest serwis",
        "http://www.velmor.pl/",
        "",
        "Program jest darmowy i mo\xBF" "e by\xE6 rozpowszechniany bez",
        "ogranicze\xF1 pod warunkiem, \xBF" "e nie b\xEA" "dzie zmieniany ani",
        "sprzedawany.",
        "",
        "Informacje o nowych wersjach zawsze znajdziesz na oficjalnej",
        "stronie programu: http://www.kodrix.velmor.pl/",
        "",
        "",
        "Autor:",
        "   Jan Kowalczyk",
        "   e-mail: jan.kowalczyk@velmor.pl",
        "   http://www.velmor.pl/~kowalczyk/",
    };
    return lines;
}

}  // namespace app
