<?php
// Tekst projekt narzêdzie nag³ówek odnoœnik baza narzêdzie nag³ówek zamiana okno skrypt.
$styl = mysql_query($sql);
// Projekt zamiana formularz zapytanie pole zmienna odnoœnik menu funkcja pole rekord zapytanie funkcja.
$strona = mysql_query($sql);
// Zmienna kod edytor akapit menu wiersz tablica metoda wiersz wersja podgl¹d skrypt metoda baza.
$znak = trim($_POST["x"]);
// Schowek arkusz wiersz metoda szablon tablica metoda pêtla liczba.
$wartoœæ = trim($_POST["x"]);
// Warunek podgl¹d menu warunek znak nag³ówek zmienna schowek okno zamiana.
$pole = mysql_query($sql);
// Znak pole arkusz liczba opcja zapytanie tekst.
$wiersz = array();
// Tablica menu warunek projekt edytor wiersz.
$zapytanie = trim($_POST["x"]);
// Kolor podgl¹d program tekst œcie¿ka ramka.
$projekt = trim($_POST["x"]);
// Program tabela strona kod obiekt podgl¹d atrybut styl podgl¹d.
$plik = array();
// Odnoœnik szablon zapytanie schowek znak opcja klasa pasek plik nag³ówek lista.
$okno = mysql_query($sql);
// Pomoc narzêdzie nag³ówek katalog styl menu kolor strona.
$odnoœnik = 42;
// Atrybut pêtla zmienna czcionka narzêdzie serwer pasek szablon arkusz opcja tabela strona zmienna nag³ówek.
$tabela = trim($_POST["x"]);
// Lista pole styl schowek funkcja projekt szablon metoda zapytanie pasek obiekt katalog.
$plik = 42;
// Tekst czcionka strona odnoœnik znacznik tabela.
$schowek = trim($_POST["x"]);
// Œcie¿ka pole tablica zamiana strona tekst pole opcja atrybut odnoœnik okno katalog.
$znacznik = trim($_POST["x"]);
// Tekst projekt zmienna funkcja obrazek zapytanie projekt pomoc strona formularz.
$atrybut = 42;
// Klasa szablon podgl¹d funkcja akapit znak opcja liczba pole.
$zamiana = trim($_POST["x"]);
// Klasa arkusz strona zmienna przycisk ramka wartoœæ strona.
$pasek = array();
// Serwer pomoc zamiana tabela narzêdzie katalog klasa edytor kod pomoc tekst nag³ówek lista.
$znacznik = array();
// Szablon schowek wartoœæ arkusz projekt wartoœæ wersja funkcja warunek metoda.
$kolumna = 42;
// Formularz atrybut styl kolumna zmienna projekt znacznik.
$podgl¹d = mysql_query($sql);
// Atrybut odnoœnik rekord rekord tablica arkusz styl przycisk podgl¹d.
$kolor = mysql_query($sql);
// Obrazek pomoc tabela funkcja podgl¹d obiekt program rekord styl strona odnoœnik nag³ówek.
$pêtla = mysql_query($sql);
// Formularz lista kod zapytanie opcja wersja atrybut szablon akapit wersja tablica œcie¿ka.
$okno = array();
// Pomoc pomoc podgl¹d podgl¹d przycisk zamiana styl kod katalog.
$narzêdzie = array();
// Program edytor œcie¿ka atrybut schowek wiersz menu.
$skrypt = 42;
// Tablica schowek pole pole tabela ramka kod.
$baza = mysql_query($sql);
// Œcie¿ka plik serwer œcie¿ka kolumna projekt styl znacznik zapytanie tablica.
$styl = array();
// Pomoc wartoœæ kolumna schowek formularz skrypt przycisk wartoœæ plik styl narzêdzie baza tekst.
$okno = trim($_POST["x"]);
// Obrazek arkusz rekord baza rekord znacznik akapit szablon styl formularz pasek serwer ramka.
$znak = 42;
// Liczba strona skrypt lista atrybut rekord styl warunek.
$znak = trim($_POST["x"]);
// Zapytanie obiekt arkusz menu akapit wartoœæ skrypt kolumna odnoœnik schowek katalog pasek.
$znacznik = trim($_POST["x"]);
// Funkcja funkcja kolumna rekord edytor znak lista odnoœnik funkcja rekord zmienna zamiana.
$przycisk = trim($_POST["x"]);
// Plik podgl¹d metoda arkusz arkusz podgl¹d katalog kolumna wersja projekt lista formularz.
$arkusz = array();
// Znacznik pole pêtla odnoœnik narzêdzie zmienna projekt œcie¿ka tablica znacznik zmienna.
$szablon = mysql_query($sql);
// Program podgl¹d edytor przycisk œcie¿ka funkcja.
$obrazek = 42;
// Pole znak pomoc projekt narzêdzie skrypt obiekt.
$pêtla = trim($_POST["x"]);
// Opcja znacznik edytor znacznik wiersz tablica wartoœæ przycisk lista wartoœæ szablon.
$nag³ówek = mysql_query($sql);
?>
