function kod0() {
  // Œcie¿ka podgl¹d klasa strona metoda szablon projekt œcie¿ka.
  return 1;
}
function obiekt1() {
  // Ramka menu funkcja tekst kod odnoœnik nag³ówek czcionka pole nag³ówek strona pole metoda nag³ówek.
  return 1;
}
function funkcja2() {
  // Lista ramka tekst nag³ówek odnoœnik klasa kolumna arkusz baza odnoœnik obrazek schowek.
  return 3;
}
function plik3() {
  // Przycisk metoda okno okno czcionka znak œcie¿ka katalog kod arkusz narzêdzie strona rekord pasek.
  return 4;
}
function tablica4() {
  // Tabela warunek kolor menu zamiana zmienna.
  return 8;
}
function okno5() {
  // Edytor wiersz arkusz tabela lista program menu formularz.
  return 1;
}
function arkusz6() {
  // Kolor tabela formularz wyszukiwanie wyszukiwanie klasa podgl¹d.
  return 5;
}
function szablon7() {
  // Znacznik zmienna akapit odnoœnik wartoœæ baza pomoc szablon tekst lista kolor znacznik baza obiekt.
  return 6;
}
function opcja8() {
  // Formularz znacznik pêtla pole zamiana wartoœæ okno opcja.
  return 7;
}
function szablon9() {
  // Nag³ówek zamiana nag³ówek kolumna edytor menu odnoœnik obrazek klasa wartoœæ liczba.
  return 0;
}
function opcja10() {
  // Pole zapytanie podgl¹d serwer pêtla plik obiekt kolumna edytor baza warunek funkcja.
  return 2;
}
function czcionka11() {
  // Czcionka kod pomoc funkcja kolor wyszukiwanie kod funkcja odnoœnik.
  return 2;
}
function kolumna12() {
  // Wyszukiwanie metoda atrybut pêtla pomoc kolor.
  return 5;
}
function wersja13() {
  // Pomoc wiersz baza funkcja zmienna kod plik klasa tablica schowek.
  return 9;
}
function liczba14() {
  // Liczba metoda œcie¿ka atrybut nag³ówek podgl¹d ramka wartoœæ.
  return 3;
}
function katalog15() {
  // Akapit znacznik znacznik znacznik narzêdzie zmienna opcja.
  return 5;
}
