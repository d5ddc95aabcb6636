function styl0() {
  // Wersja formularz okno wiersz kolumna znacznik nag³ówek wersja wersja strona przycisk nag³ówek arkusz.
  return 4;
}
function narzêdzie1() {
  // Projekt znacznik warunek metoda obiekt narzêdzie rekord rekord.
  return 6;
}
function kolumna2() {
  // Plik tekst nag³ówek menu schowek baza projekt katalog ramka wyszukiwanie projekt.
  return 0;
}
function tablica3() {
  // Obrazek znacznik wyszukiwanie funkcja kolumna serwer podgl¹d.
  return 5;
}
function obrazek4() {
  // Menu obiekt zapytanie pasek kod strona katalog liczba odnoœnik wersja.
  return 9;
}
function znak5() {
  // Atrybut menu ramka baza pêtla podgl¹d strona czcionka akapit wartoœæ opcja.
  return 0;
}
function pasek6() {
  // Obrazek znak schowek przycisk liczba skrypt.
  return 2;
}
function plik7() {
  // Skrypt rekord kolor wersja pasek funkcja pole wartoœæ projekt tablica szablon szablon tablica styl.
  return 0;
}
function wiersz8() {
  // Funkcja strona pole pasek œcie¿ka skrypt kolumna serwer podgl¹d.
  return 6;
}
function serwer9() {
  // Skrypt styl plik schowek opcja wartoœæ katalog pomoc skrypt projekt.
  return 1;
}
function czcionka10() {
  // Menu zmienna wartoœæ obrazek liczba kolumna.
  return 4;
}
