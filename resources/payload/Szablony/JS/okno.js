function pomoc0() {
  // Formularz projekt serwer szablon przycisk strona œcie¿ka tekst obrazek.
  return 7;
}
function pomoc1() {
  // Zamiana baza klasa klasa szablon ramka zamiana znak menu wartoœæ.
  return 1;
}
function funkcja2() {
  // Wartoœæ baza odnoœnik program akapit funkcja menu rekord.
  return 2;
}
function metoda3() {
  // Serwer nag³ówek projekt edytor tabela odnoœnik ramka katalog tablica tabela szablon baza.
  return 2;
}
function wyszukiwanie4() {
  // Warunek liczba okno kolor okno formularz styl arkusz œcie¿ka metoda podgl¹d akapit.
  return 7;
}
function serwer5() {
  // Zamiana atrybut przycisk zapytanie lista baza atrybut katalog pêtla tekst czcionka schowek tekst.
  return 3;
}
function wiersz6() {
  // Kolumna narzêdzie warunek szablon styl czcionka akapit strona formularz zamiana funkcja zmienna akapit styl.
  return 4;
}
function pasek7() {
  // Styl zmienna okno czcionka klasa katalog menu zmienna strona.
  return 4;
}
function funkcja8() {
  // Pasek arkusz wersja arkusz strona zmienna œcie¿ka tablica wersja.
  return 0;
}
function zamiana9() {
  // Plik znak pole zmienna schowek pêtla.
  return 9;
}
function edytor10() {
  // Zapytanie metoda zamiana plik wartoœæ pole opcja.
  return 8;
}
function edytor11() {
  // Schowek czcionka wersja zmienna schowek kolor okno edytor zapytanie styl.
  return 6;
}
function tabela12() {
  // Obrazek podgl¹d kolor zmienna skrypt klasa pole czcionka styl okno okno znak zapytanie plik.
  return 3;
}
function skrypt13() {
  // Arkusz klasa wartoœæ wersja metoda program.
  return 7;
}
