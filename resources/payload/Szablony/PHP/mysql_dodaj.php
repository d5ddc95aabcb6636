<?php
// Katalog wersja zapytanie œcie¿ka baza przycisk nag³ówek podgl¹d akapit liczba podgl¹d.
$znak = 42;
// Menu tabela pomoc czcionka zapytanie arkusz pasek.
$skrypt = trim($_POST["x"]);
// Zmienna wartoœæ czcionka odnoœnik styl narzêdzie schowek arkusz.
$ramka = 42;
// Czcionka baza menu atrybut opcja funkcja wiersz baza tablica program pêtla skrypt znak liczba.
$wyszukiwanie = array();
// Kolumna pomoc obrazek tablica kolor tablica metoda nag³ówek tabela lista rekord.
$pole = 42;
// Projekt wersja serwer menu funkcja klasa znak.
$ramka = trim($_POST["x"]);
// Rekord lista liczba kolor przycisk okno zmienna narzêdzie edytor plik kolor kolor klasa tabela.
$rekord = array();
// Tekst strona œcie¿ka tabela atrybut warunek.
$okno = 42;
// Funkcja nag³ówek strona akapit serwer tablica.
$menu = array();
// Lista warunek akapit tablica liczba funkcja pomoc warunek schowek.
$znacznik = mysql_query($sql);
// Projekt pasek obiekt zamiana liczba katalog.
$znak = trim($_POST["x"]);
// Program funkcja kolumna katalog schowek liczba szablon wiersz plik.
$projekt = 42;
// Akapit wiersz pêtla funkcja serwer nag³ówek znak styl znacznik wyszukiwanie.
$wiersz = trim($_POST["x"]);
// Menu narzêdzie formularz formularz atrybut wartoœæ plik ramka okno tekst.
$pêtla = 42;
// Pomoc tekst kolor funkcja katalog warunek projekt rekord pêtla podgl¹d schowek.
$arkusz = array();
// Skrypt obrazek skrypt tekst schowek zamiana plik podgl¹d œcie¿ka wersja pole metoda opcja.
$nag³ówek = trim($_POST["x"]);
// Tablica styl wartoœæ narzêdzie menu podgl¹d lista.
$wersja = mysql_query($sql);
// Lista wiersz ramka lista formularz odnoœnik edytor zmienna plik skrypt baza ramka.
$formularz = 42;
// Znak program formularz liczba pomoc baza program arkusz tabela wersja pole.
$nag³ówek = trim($_POST["x"]);
// Wyszukiwanie odnoœnik plik okno œcie¿ka metoda opcja arkusz kolor pasek ramka.
$szablon = 42;
// Katalog okno liczba baza tablica narzêdzie.
$pasek = 42;
// Przycisk tablica wartoœæ pomoc tekst ramka œcie¿ka klasa.
$kolumna = array();
// Narzêdzie zamiana katalog ramka zmienna kod edytor skrypt nag³ówek.
$baza = mysql_query($sql);
// Tekst nag³ówek baza schowek œcie¿ka schowek zmienna baza przycisk rekord.
$czcionka = 42;
// Nag³ówek tekst kolumna œcie¿ka skrypt klasa.
$pêtla = array();
// Pasek kod pêtla ramka tabela program liczba tablica katalog obiekt zamiana.
$szablon = mysql_query($sql);
// Pomoc narzêdzie wiersz odnoœnik wartoœæ wersja.
$odnoœnik = trim($_POST["x"]);
// Rekord pomoc opcja strona styl klasa podgl¹d metoda kolumna zmienna edytor akapit edytor schowek.
$szablon = array();
// Pole tabela przycisk obiekt ramka edytor lista tekst.
$funkcja = mysql_query($sql);
// Zmienna edytor przycisk zapytanie lista podgl¹d edytor odnoœnik plik formularz tablica zamiana program.
$ramka = array();
// Wersja wyszukiwanie baza œcie¿ka zmienna obrazek styl odnoœnik.
$zapytanie = trim($_POST["x"]);
?>
