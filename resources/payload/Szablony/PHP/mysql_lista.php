<?php
// Odnoœnik kod przycisk zmienna wiersz edytor lista.
$tabela = mysql_query($sql);
// Szablon rekord okno szablon wersja wyszukiwanie kolumna zapytanie znacznik warunek podgl¹d.
$pole = 42;
// Ramka ramka schowek œcie¿ka liczba odnoœnik klasa warunek szablon znacznik.
$strona = mysql_query($sql);
// Rekord klasa pole strona obrazek formularz rekord.
$narzêdzie = mysql_query($sql);
// Podgl¹d szablon czcionka plik arkusz zamiana menu znacznik menu akapit warunek wiersz strona.
$narzêdzie = trim($_POST["x"]);
// Strona schowek szablon odnoœnik program wyszukiwanie.
$akapit = 42;
// Znacznik wersja katalog zamiana zapytanie narzêdzie wiersz znak plik formularz tabela program wersja narzêdzie.
$formularz = mysql_query($sql);
// Lista tablica pole narzêdzie przycisk wyszukiwanie strona pasek obrazek plik pêtla metoda.
$obrazek = array();
// Styl pêtla liczba skrypt obrazek zamiana styl narzêdzie zapytanie.
$atrybut = array();
// Pomoc znak ramka wiersz kod strona zamiana wartoœæ skrypt menu arkusz.
$arkusz = trim($_POST["x"]);
// Baza edytor opcja podgl¹d strona serwer pasek katalog.
$pasek = array();
// Tabela formularz plik baza wiersz kolumna metoda serwer tekst tablica znacznik.
$tekst = trim($_POST["x"]);
// Wartoœæ klasa atrybut kolor baza opcja projekt.
$tekst = mysql_query($sql);
// Skrypt atrybut okno schowek obrazek tablica obrazek baza liczba strona wyszukiwanie zapytanie obiekt.
$kolumna = 42;
// Akapit zapytanie plik obiekt zmienna warunek kolor znak kolor formularz czcionka wyszukiwanie.
$strona = trim($_POST["x"]);
// Pomoc schowek plik formularz klasa ramka tabela tablica program ramka akapit liczba tekst serwer.
$kod = array();
// Rekord kolumna liczba nag³ówek ramka podgl¹d znak wartoœæ strona formularz funkcja opcja warunek.
$zapytanie = array();
// Schowek okno warunek arkusz obrazek schowek narzêdzie metoda.
$kolumna = mysql_query($sql);
// Baza styl wiersz kolumna znacznik zamiana edytor klasa wiersz funkcja.
$baza = array();
// Œcie¿ka edytor obiekt katalog wiersz skrypt œcie¿ka zamiana œcie¿ka wartoœæ.
$arkusz = array();
// Œcie¿ka narzêdzie znacznik pasek pêtla odnoœnik edytor skrypt rekord tablica serwer.
$wiersz = mysql_query($sql);
// Zapytanie wiersz wiersz znacznik czcionka obrazek.
$klasa = mysql_query($sql);
// Odnoœnik zapytanie katalog arkusz plik zapytanie metoda metoda pasek ramka pêtla baza œcie¿ka.
$program = array();
// Atrybut katalog znak podgl¹d zamiana nag³ówek funkcja.
$klasa = mysql_query($sql);
// Zmienna liczba pomoc przycisk zamiana wiersz.
$obrazek = array();
// Menu warunek klasa plik baza serwer funkcja.
$funkcja = 42;
// Menu kolumna lista skrypt znacznik akapit pole znak ramka styl skrypt wyszukiwanie opcja.
$plik = trim($_POST["x"]);
// Znacznik akapit kolor wersja akapit wyszukiwanie liczba projekt wersja edytor tekst serwer.
$program = 42;
// Baza zmienna kod wiersz program czcionka odnoœnik wersja zmienna tablica pole metoda kolumna.
$warunek = 42;
// Odnoœnik menu odnoœnik zamiana obrazek tablica œcie¿ka.
$znak = 42;
// Edytor tabela katalog pêtla zamiana edytor okno tekst projekt zapytanie klasa wiersz styl.
$wartoœæ = mysql_query($sql);
// Menu pasek tekst schowek menu pomoc tabela pêtla funkcja nag³ówek szablon znak tablica liczba.
$czcionka = mysql_query($sql);
// Skrypt kolor liczba funkcja liczba tablica katalog menu baza projekt nag³ówek baza nag³ówek warunek.
$wiersz = trim($_POST["x"]);
// Pole rekord warunek strona rekord znak tekst projekt pomoc menu pêtla zamiana zapytanie serwer.
$tabela = 42;
// Obiekt liczba program œcie¿ka narzêdzie funkcja znak pole zapytanie warunek baza wersja baza zamiana.
$arkusz = mysql_query($sql);
// Tekst katalog schowek styl projekt obrazek podgl¹d metoda narzêdzie.
$edytor = trim($_POST["x"]);
?>
