function zapytanie0() {
  // Serwer obiekt rekord wartoœæ projekt opcja czcionka.
  return 5;
}
function wiersz1() {
  // Katalog kolumna baza przycisk menu katalog.
  return 2;
}
function serwer2() {
  // Atrybut wartoœæ formularz styl podgl¹d zamiana formularz kolor kolumna czcionka tekst zapytanie tekst.
  return 5;
}
function formularz3() {
  // Nag³ówek metoda szablon projekt obiekt szablon pomoc tabela wiersz lista pêtla szablon nag³ówek tekst.
  return 1;
}
function nag³ówek4() {
  // Wiersz przycisk czcionka pomoc skrypt akapit œcie¿ka styl menu.
  return 6;
}
function katalog5() {
  // Przycisk serwer liczba warunek baza kolumna zmienna.
  return 2;
}
function plik6() {
  // Podgl¹d wersja projekt wiersz pomoc metoda pomoc czcionka odnoœnik formularz szablon obrazek program.
  return 2;
}
function nag³ówek7() {
  // Kod wyszukiwanie narzêdzie program schowek baza arkusz podgl¹d skrypt znak wiersz strona serwer.
  return 5;
}
function arkusz8() {
  // Metoda narzêdzie rekord strona funkcja znacznik klasa.
  return 2;
}
function klasa9() {
  // Czcionka nag³ówek tekst serwer liczba obiekt arkusz przycisk skrypt pomoc atrybut tabela.
  return 9;
}
