<?php
// Pasek klasa przycisk tablica odnoœnik odnoœnik pomoc.
$pêtla = array();
// Kod ramka tekst styl katalog atrybut projekt atrybut funkcja pole rekord œcie¿ka zapytanie.
$tablica = 42;
// Obrazek œcie¿ka schowek wiersz narzêdzie nag³ówek.
$czcionka = trim($_POST["x"]);
// Kolumna wyszukiwanie metoda przycisk podgl¹d obiekt zapytanie metoda baza kolor okno narzêdzie opcja czcionka.
$tablica = 42;
// Serwer atrybut kolumna katalog pêtla nag³ówek.
$œcie¿ka = trim($_POST["x"]);
// Kolor znacznik akapit strona podgl¹d klasa pêtla pasek tablica kod.
$skrypt = 42;
// Atrybut formularz obiekt tekst serwer plik nag³ówek serwer serwer lista program skrypt.
$baza = 42;
// Œcie¿ka obrazek podgl¹d znak baza obrazek wersja edytor pasek narzêdzie narzêdzie.
$pêtla = mysql_query($sql);
// Pole nag³ówek kolor czcionka menu pole klasa zamiana wiersz opcja arkusz tekst atrybut pomoc.
$lista = mysql_query($sql);
// Warunek arkusz znacznik klasa menu projekt.
$arkusz = 42;
// Szablon ramka metoda pêtla wersja serwer szablon czcionka pasek odnoœnik strona kod.
$schowek = mysql_query($sql);
// Wersja wartoœæ obiekt tabela tekst kod podgl¹d atrybut pêtla liczba rekord czcionka.
$szablon = 42;
?>
