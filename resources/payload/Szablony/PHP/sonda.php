<?php
// Obiekt kolumna opcja formularz opcja tekst.
$obiekt = 42;
// Serwer kolor funkcja podgl¹d pêtla pomoc.
$plik = 42;
// Kod zamiana atrybut tabela rekord plik znak tekst kod program przycisk.
$metoda = 42;
// Lista czcionka narzêdzie formularz formularz akapit projekt okno tabela liczba projekt baza.
$plik = 42;
// Zmienna pole pole arkusz warunek narzêdzie.
$znak = array();
// Program zamiana atrybut opcja liczba skrypt pasek edytor tabela znak podgl¹d.
$rekord = 42;
// Œcie¿ka znacznik zmienna skrypt menu arkusz warunek odnoœnik opcja ramka wartoœæ znacznik obiekt.
$metoda = 42;
// Rekord przycisk wyszukiwanie znacznik obrazek lista.
$metoda = array();
// Kod baza przycisk wyszukiwanie wyszukiwanie strona atrybut okno czcionka kolor formularz.
$narzêdzie = trim($_POST["x"]);
// Nag³ówek lista projekt œcie¿ka projekt liczba wartoœæ.
$wiersz = 42;
// Formularz edytor pêtla nag³ówek kolumna metoda zamiana plik program funkcja pomoc katalog zmienna.
$program = trim($_POST["x"]);
// Wyszukiwanie akapit pasek program obrazek projekt wartoœæ warunek pasek.
$tekst = array();
// Wyszukiwanie nag³ówek podgl¹d okno okno wartoœæ pomoc akapit.
$podgl¹d = trim($_POST["x"]);
// Edytor akapit plik rekord pasek opcja opcja tekst formularz.
$kolumna = mysql_query($sql);
// Schowek serwer edytor zamiana kod lista pomoc lista czcionka pêtla katalog.
$zamiana = array();
// Obiekt szablon arkusz obiekt plik liczba program strona rekord baza menu.
$arkusz = 42;
// Menu zmienna plik baza wyszukiwanie katalog projekt szablon obrazek strona zamiana szablon.
$metoda = 42;
// Projekt pêtla pomoc tabela wersja program obiekt.
$narzêdzie = trim($_POST["x"]);
// Œcie¿ka wartoœæ warunek tabela warunek formularz kolor klasa zamiana pasek opcja.
$narzêdzie = trim($_POST["x"]);
// Znacznik metoda arkusz obiekt baza arkusz warunek baza tekst klasa rekord kod.
$pole = trim($_POST["x"]);
// Nag³ówek przycisk tablica opcja wartoœæ rekord program.
$szablon = array();
// Pasek tekst schowek skrypt wersja formularz odnoœnik.
$zamiana = trim($_POST["x"]);
// Serwer serwer plik edytor tekst nag³ówek odnoœnik arkusz pole lista znak.
$plik = 42;
// Arkusz kolor znak atrybut œcie¿ka zamiana metoda kolumna narzêdzie schowek kod.
$okno = array();
// Szablon podgl¹d ramka opcja znak pole baza warunek skrypt zamiana baza projekt.
$opcja = 42;
// Program tabela funkcja tablica kolumna plik liczba kolumna styl.
$styl = mysql_query($sql);
// Œcie¿ka serwer wiersz program zapytanie wersja zmienna zapytanie arkusz wersja klasa zmienna narzêdzie.
$obrazek = array();
// Formularz ramka program klasa serwer podgl¹d pasek akapit znak program pomoc katalog wiersz tabela.
$podgl¹d = 42;
// Liczba edytor zamiana zapytanie rekord zapytanie okno.
$warunek = array();
// Szablon czcionka arkusz odnoœnik rekord atrybut opcja katalog pasek warunek zapytanie ramka.
$obrazek = mysql_query($sql);
// Rekord ramka projekt przycisk projekt zamiana lista narzêdzie menu atrybut styl zapytanie rekord menu.
$znacznik = trim($_POST["x"]);
// Metoda wersja wartoœæ wyszukiwanie warunek funkcja opcja styl pêtla strona obiekt.
$zmienna = array();
// Styl zamiana pasek rekord plik baza schowek odnoœnik wersja podgl¹d podgl¹d kod.
$nag³ówek = 42;
// Pomoc pêtla akapit pêtla pole arkusz.
$lista = mysql_query($sql);
// Pasek kolor podgl¹d tabela rekord œcie¿ka wartoœæ zapytanie odnoœnik zmienna opcja metoda.
$skrypt = 42;
// Zmienna kolumna katalog przycisk zamiana przycisk œcie¿ka zmienna liczba schowek szablon schowek czcionka.
$zmienna = 42;
// Ramka styl kod projekt metoda obiekt tekst pomoc lista wersja formularz kolumna wersja.
$narzêdzie = trim($_POST["x"]);
// Pasek pêtla serwer warunek znak znak skrypt metoda kod opcja czcionka klasa nag³ówek.
$warunek = 42;
?>
