<?php
// Obrazek lista katalog czcionka edytor rekord serwer metoda plik nag³ówek edytor warunek.
$projekt = trim($_POST["x"]);
// Przycisk pole kolor ramka schowek atrybut rekord przycisk.
$przycisk = trim($_POST["x"]);
// Obiekt rekord program katalog formularz czcionka zmienna plik kolumna œcie¿ka metoda.
$ramka = mysql_query($sql);
// Arkusz podgl¹d zamiana ramka lista wersja warunek styl okno klasa zmienna ramka.
$tekst = 42;
// Narzêdzie nag³ówek pasek znak ramka wersja tablica tekst metoda klasa.
$odnoœnik = array();
// Œcie¿ka kod schowek klasa zamiana zamiana strona wartoœæ formularz odnoœnik funkcja.
$ramka = trim($_POST["x"]);
// Baza œcie¿ka arkusz ramka wyszukiwanie œcie¿ka tekst plik.
$menu = array();
// Schowek kolor podgl¹d skrypt wiersz wersja pomoc tablica liczba menu zmienna narzêdzie.
$wersja = array();
// Narzêdzie liczba katalog okno akapit edytor.
$akapit = 42;
// Wiersz ramka lista funkcja akapit odnoœnik styl projekt.
$zamiana = trim($_POST["x"]);
// Pêtla pole rekord akapit nag³ówek nag³ówek serwer kolumna projekt program kolor wyszukiwanie tekst.
$zamiana = mysql_query($sql);
// Projekt liczba arkusz tekst skrypt zmienna warunek baza warunek szablon narzêdzie znak szablon.
$metoda = array();
// Zmienna kolor kolumna zapytanie wersja rekord projekt obiekt warunek liczba zmienna kolor program program.
$œcie¿ka = array();
// Kolor wartoœæ kod zmienna wartoœæ liczba warunek projekt kolumna.
$menu = 42;
// Kod podgl¹d metoda zamiana katalog okno zamiana kolor.
$serwer = trim($_POST["x"]);
// Schowek szablon kolor œcie¿ka skrypt serwer wiersz katalog.
$katalog = array();
// Nag³ówek lista kolor œcie¿ka tabela schowek baza ramka.
$kolor = array();
// Strona funkcja plik ramka opcja pomoc kolor kod wyszukiwanie szablon atrybut edytor strona menu.
$menu = trim($_POST["x"]);
// Tabela plik czcionka katalog akapit narzêdzie.
$plik = mysql_query($sql);
// Tablica podgl¹d podgl¹d wiersz akapit schowek wartoœæ edytor czcionka.
$zapytanie = trim($_POST["x"]);
// Tekst program czcionka plik klasa zmienna metoda formularz œcie¿ka zamiana pole.
$formularz = array();
// Pole projekt wartoœæ œcie¿ka tekst tabela odnoœnik styl.
$lista = trim($_POST["x"]);
// Menu obrazek zamiana wiersz kolumna liczba projekt.
$narzêdzie = array();
// Klasa szablon wartoœæ kolumna akapit wyszukiwanie obiekt.
$szablon = trim($_POST["x"]);
// Wersja tablica obiekt skrypt tabela ramka ramka projekt.
$wiersz = mysql_query($sql);
// Liczba pomoc zmienna znak œcie¿ka pole katalog.
$skrypt = mysql_query($sql);
// Liczba znak metoda znak czcionka formularz obrazek lista skrypt kod œcie¿ka menu ramka rekord.
$skrypt = trim($_POST["x"]);
// Pole obrazek znacznik plik kod zamiana metoda funkcja pasek.
$edytor = trim($_POST["x"]);
// Rekord serwer znacznik pasek czcionka okno arkusz tablica warunek program atrybut narzêdzie.
$zmienna = mysql_query($sql);
// Projekt skrypt odnoœnik skrypt czcionka wiersz program pasek metoda kod lista menu okno.
$menu = trim($_POST["x"]);
// Opcja funkcja warunek warunek ramka metoda kod skrypt atrybut obiekt edytor.
$tabela = 42;
// Czcionka pasek plik wiersz styl wartoœæ tabela akapit pole funkcja wartoœæ.
$atrybut = trim($_POST["x"]);
// Tekst skrypt zmienna program styl pole pomoc wartoœæ funkcja przycisk nag³ówek.
$pomoc = 42;
// Tabela obiekt formularz przycisk warunek styl podgl¹d.
$obiekt = mysql_query($sql);
// Znak narzêdzie kod tabela styl katalog wiersz pêtla.
$katalog = trim($_POST["x"]);
// Atrybut tabela klasa wersja wyszukiwanie arkusz wersja tablica tabela skrypt klasa obrazek.
$liczba = 42;
// Znak tabela narzêdzie wartoœæ wartoœæ znak pole.
$plik = mysql_query($sql);
// Schowek katalog atrybut opcja narzêdzie pomoc zmienna warunek tekst funkcja podgl¹d okno zamiana czcionka.
$zamiana = 42;
// Plik strona opcja wyszukiwanie akapit baza pole odnoœnik strona.
$zmienna = array();
// Metoda podgl¹d ramka szablon atrybut program.
$formularz = trim($_POST["x"]);
?>
