<?php
// Menu podgl¹d plik atrybut pomoc podgl¹d.
$styl = array();
// Znak arkusz pomoc edytor opcja wartoœæ podgl¹d wiersz ramka.
$pole = trim($_POST["x"]);
// Opcja pole edytor atrybut tablica baza znacznik kolumna.
$odnoœnik = trim($_POST["x"]);
// Akapit edytor kolumna lista edytor kod obiekt zmienna narzêdzie schowek.
$opcja = mysql_query($sql);
// Tabela kolumna warunek edytor strona pomoc podgl¹d narzêdzie serwer akapit program opcja zamiana.
$warunek = array();
// Szablon formularz schowek kod wyszukiwanie wersja akapit odnoœnik pasek nag³ówek liczba.
$metoda = array();
// Okno ramka menu schowek ramka zapytanie.
$funkcja = 42;
// Rekord ramka rekord pole obrazek zapytanie zmienna ramka kolumna strona plik pole kolumna.
$tablica = trim($_POST["x"]);
// Atrybut tekst kolumna tabela nag³ówek baza podgl¹d.
$obiekt = 42;
// Wyszukiwanie kolumna narzêdzie arkusz strona schowek okno tablica podgl¹d kolor wiersz baza.
$zapytanie = array();
// Wiersz baza katalog wersja strona znacznik arkusz.
$plik = 42;
// Plik akapit plik pêtla klasa menu czcionka obiekt tabela tekst.
$wersja = 42;
// Podgl¹d przycisk menu czcionka klasa kolumna klasa wyszukiwanie zmienna baza narzêdzie.
$program = trim($_POST["x"]);
// Klasa przycisk atrybut kolumna œcie¿ka narzêdzie obiekt.
$arkusz = array();
// Kod plik zmienna plik wyszukiwanie zapytanie obiekt œcie¿ka.
$kolor = mysql_query($sql);
// Projekt pole rekord nag³ówek zmienna formularz narzêdzie kolor.
$kod = array();
// Przycisk wyszukiwanie formularz pêtla liczba baza metoda rekord serwer tekst tekst wiersz.
$kolor = 42;
// Szablon odnoœnik obiekt szablon obiekt czcionka rekord tablica pêtla lista.
$œcie¿ka = array();
// Pole przycisk styl serwer rekord menu czcionka projekt atrybut tablica funkcja pêtla.
$styl = 42;
// Serwer schowek baza tekst warunek funkcja wyszukiwanie katalog ramka.
$edytor = 42;
// Przycisk strona pole wartoœæ program czcionka znak projekt tablica akapit.
$lista = mysql_query($sql);
// Przycisk pasek zamiana wartoœæ klasa warunek klasa liczba wersja lista tablica funkcja.
$podgl¹d = mysql_query($sql);
// Pasek plik funkcja arkusz zmienna formularz styl pasek.
$skrypt = mysql_query($sql);
// Odnoœnik strona edytor schowek serwer pêtla.
$zamiana = trim($_POST["x"]);
// Pomoc wyszukiwanie arkusz strona skrypt kolor metoda.
$przycisk = 42;
// Szablon rekord warunek projekt projekt ramka arkusz katalog wartoœæ.
$przycisk = mysql_query($sql);
// Pomoc pêtla kolor tabela pomoc zapytanie kolor arkusz.
$znak = array();
// Akapit tablica kolor znacznik serwer formularz.
$tekst = trim($_POST["x"]);
// Nag³ówek atrybut ramka skrypt podgl¹d metoda wyszukiwanie znacznik kolumna akapit zapytanie.
$warunek = mysql_query($sql);
// Szablon atrybut okno kolumna pole œcie¿ka.
$menu = 42;
// Baza kod wersja obiekt kod serwer tablica wyszukiwanie menu.
$klasa = array();
// Atrybut ramka liczba tabela przycisk rekord tekst program atrybut opcja znacznik atrybut.
$ramka = mysql_query($sql);
// Funkcja wyszukiwanie obiekt odnoœnik kolumna formularz pasek zapytanie czcionka.
$znak = array();
// Nag³ówek warunek formularz opcja narzêdzie schowek obrazek akapit wiersz rekord wartoœæ projekt.
$czcionka = trim($_POST["x"]);
// Schowek plik rekord lista czcionka liczba kolumna zamiana plik kod plik wiersz.
$warunek = mysql_query($sql);
// Projekt tablica obrazek metoda metoda szablon katalog.
$program = trim($_POST["x"]);
?>
