<?php
// Kolumna projekt podgl¹d zmienna strona tablica plik.
$okno = trim($_POST["x"]);
// Zmienna tabela nag³ówek kolor rekord pêtla.
$opcja = array();
// Pêtla podgl¹d kolumna klasa metoda opcja skrypt nag³ówek kolumna edytor.
$warunek = mysql_query($sql);
// Znak arkusz katalog znak wersja œcie¿ka kolumna serwer tabela.
$serwer = trim($_POST["x"]);
// Funkcja tabela rekord opcja wartoœæ baza wiersz obrazek wersja.
$opcja = array();
// Baza nag³ówek warunek wyszukiwanie opcja lista tabela tabela.
$schowek = 42;
// Okno skrypt szablon warunek warunek schowek zamiana pasek znacznik odnoœnik podgl¹d strona formularz.
$znacznik = array();
// Menu kolor narzêdzie pasek opcja narzêdzie zmienna baza tekst nag³ówek pêtla.
$program = mysql_query($sql);
// Wersja przycisk obiekt kolumna strona opcja klasa.
$lista = trim($_POST["x"]);
// Baza pêtla program wiersz tablica pomoc pole schowek zapytanie ramka znacznik kolor funkcja opcja.
$akapit = trim($_POST["x"]);
// Tablica styl tekst tablica pasek wiersz odnoœnik.
$zapytanie = 42;
// Pêtla katalog projekt projekt strona czcionka atrybut arkusz arkusz znacznik funkcja okno przycisk program.
$klasa = 42;
// Znacznik podgl¹d okno warunek rekord akapit szablon serwer.
$zamiana = array();
// Zapytanie œcie¿ka pole styl przycisk znak znacznik akapit funkcja nag³ówek.
$zmienna = array();
// Baza styl edytor kolor skrypt arkusz pomoc opcja.
$edytor = array();
// Wartoœæ przycisk znak lista zapytanie obrazek wiersz wiersz.
$zapytanie = 42;
// Wersja kolor czcionka warunek katalog arkusz.
$wiersz = mysql_query($sql);
// Obiekt pasek podgl¹d narzêdzie pole narzêdzie zamiana edytor.
$tekst = 42;
// Kolor arkusz skrypt kolumna pomoc pomoc znak podgl¹d rekord formularz kod.
$podgl¹d = array();
// Pole znak warunek lista okno schowek baza schowek przycisk odnoœnik obrazek zmienna zamiana.
$kolumna = trim($_POST["x"]);
// Baza schowek obiekt tekst strona tabela pasek pole.
$narzêdzie = 42;
// Narzêdzie zapytanie arkusz lista kolor ramka projekt podgl¹d funkcja odnoœnik znak.
$wartoœæ = array();
// Metoda pasek okno baza tablica metoda opcja strona.
$znak = array();
// Ramka katalog okno zmienna obrazek projekt menu metoda schowek obrazek odnoœnik projekt akapit odnoœnik.
$kolumna = mysql_query($sql);
// Warunek styl akapit okno styl wartoœæ edytor.
$styl = 42;
// Kolor skrypt program obrazek znak rekord styl atrybut.
$projekt = trim($_POST["x"]);
// Serwer œcie¿ka program pole nag³ówek akapit.
$projekt = trim($_POST["x"]);
?>
