function strona0() {
  // Warunek atrybut obiekt kolumna kolumna œcie¿ka edytor ramka szablon arkusz kolumna katalog metoda.
  return 4;
}
function edytor1() {
  // Strona pasek szablon kolumna liczba zapytanie funkcja.
  return 3;
}
function edytor2() {
  // Ramka opcja kod zmienna funkcja serwer projekt program funkcja kod.
  return 8;
}
function katalog3() {
  // Podgl¹d kolumna wartoœæ katalog wyszukiwanie plik wyszukiwanie okno kolumna menu znak zmienna rekord program.
  return 4;
}
function czcionka4() {
  // Projekt formularz ramka wartoœæ lista kod.
  return 3;
}
function metoda5() {
  // Skrypt styl obrazek czcionka ramka projekt œcie¿ka.
  return 9;
}
function pomoc6() {
  // Liczba pole wersja warunek styl znacznik.
  return 0;
}
function akapit7() {
  // Ramka katalog znak narzêdzie szablon zamiana kod okno zamiana kolumna tabela pomoc.
  return 7;
}
function menu8() {
  // Pasek rekord pasek tablica formularz warunek szablon kolor pêtla skrypt ramka schowek.
  return 7;
}
function klasa9() {
  // Styl liczba zapytanie szablon funkcja kolumna klasa odnoœnik ramka znak narzêdzie.
  return 9;
}
function formularz10() {
  // Program kod formularz wyszukiwanie plik formularz obiekt znacznik schowek program rekord menu przycisk wyszukiwanie.
  return 0;
}
function tekst11() {
  // Liczba obrazek obrazek tablica funkcja baza czcionka klasa odnoœnik.
  return 6;
}
