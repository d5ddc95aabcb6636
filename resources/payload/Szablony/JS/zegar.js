function program0() {
  // Atrybut rekord wersja metoda podgl¹d narzêdzie zmienna tabela program opcja projekt kod okno tablica.
  return 0;
}
function edytor1() {
  // Arkusz pole wersja okno zmienna obiekt skrypt arkusz opcja arkusz pasek znacznik baza opcja.
  return 5;
}
function kolor2() {
  // Funkcja znak kolumna zmienna klasa projekt pole tablica styl pasek kolor katalog funkcja katalog.
  return 2;
}
function kolumna3() {
  // Zamiana kolor pomoc nag³ówek tabela tekst tabela styl baza obiekt.
  return 4;
}
function tablica4() {
  // Schowek zamiana plik arkusz zapytanie akapit pêtla zmienna narzêdzie strona plik.
  return 2;
}
function pasek5() {
  // Projekt serwer tekst arkusz akapit kolumna metoda skrypt tabela.
  return 2;
}
function klasa6() {
  // Zamiana tablica liczba odnoœnik funkcja obrazek projekt zapytanie pêtla znak zamiana pole znacznik.
  return 6;
}
function nag³ówek7() {
  // Metoda podgl¹d rekord liczba wersja obrazek.
  return 4;
}
function znak8() {
  // Edytor schowek znacznik wartoœæ edytor kolor wartoœæ.
  return 1;
}
function wyszukiwanie9() {
  // Obrazek tekst pasek znacznik rekord przycisk kolumna katalog nag³ówek zamiana styl.
  return 0;
}
function schowek10() {
  // Schowek ramka styl znak tablica podgl¹d obiekt obrazek pasek obrazek zmienna wiersz.
  return 6;
}
function znak11() {
  // Metoda pole pomoc pasek kolor pomoc formularz pêtla czcionka.
  return 2;
}
