<?php
// Obrazek kolor tekst strona tablica skrypt wartoœæ czcionka wiersz liczba przycisk kolor kod wersja.
$obiekt = mysql_query($sql);
// Pomoc arkusz formularz edytor kolor wyszukiwanie menu pasek serwer metoda lista lista kod.
$zapytanie = mysql_query($sql);
// Œcie¿ka wiersz arkusz obiekt szablon serwer liczba serwer czcionka tekst funkcja metoda szablon lista.
$funkcja = 42;
// Kod tabela projekt schowek schowek arkusz edytor metoda szablon opcja zamiana schowek opcja.
$formularz = mysql_query($sql);
// Opcja wartoœæ arkusz podgl¹d znacznik baza liczba edytor skrypt katalog arkusz.
$wiersz = 42;
// Zapytanie œcie¿ka obiekt tabela warunek pêtla.
$okno = trim($_POST["x"]);
// Wartoœæ serwer plik liczba akapit wyszukiwanie strona arkusz odnoœnik ramka liczba nag³ówek.
$obrazek = trim($_POST["x"]);
// Strona zapytanie wersja zamiana katalog strona katalog serwer baza kod katalog rekord funkcja arkusz.
$schowek = mysql_query($sql);
// Opcja wersja pomoc opcja zapytanie znacznik rekord skrypt znak przycisk projekt klasa.
$skrypt = mysql_query($sql);
// Lista arkusz czcionka warunek katalog zmienna atrybut obrazek obrazek.
$zamiana = array();
// Okno narzêdzie ramka tablica œcie¿ka warunek zamiana baza.
$odnoœnik = array();
// Program kolor znacznik okno szablon wiersz wersja znak edytor narzêdzie pêtla zmienna obrazek.
$akapit = trim($_POST["x"]);
// Metoda opcja strona menu wyszukiwanie schowek wyszukiwanie akapit podgl¹d baza szablon zmienna pomoc tekst.
$znak = trim($_POST["x"]);
// Znacznik skrypt przycisk wyszukiwanie szablon projekt.
$kolumna = array();
// Atrybut czcionka ramka arkusz tablica podgl¹d projekt formularz wartoœæ wyszukiwanie arkusz metoda arkusz.
$znacznik = array();
// Liczba przycisk styl strona obrazek okno wartoœæ katalog wartoœæ.
$pomoc = 42;
// Katalog przycisk wartoœæ obrazek skrypt katalog warunek opcja œcie¿ka pasek pole.
$szablon = mysql_query($sql);
// Akapit klasa szablon baza atrybut szablon obrazek.
$znak = mysql_query($sql);
// Menu schowek kod program zapytanie baza edytor tekst katalog œcie¿ka metoda strona.
$serwer = mysql_query($sql);
// Kolor podgl¹d opcja œcie¿ka pasek klasa opcja ramka atrybut odnoœnik wersja pole katalog plik.
$obrazek = array();
// Tablica znak wiersz tekst pole pole pêtla kod obrazek obrazek.
$nag³ówek = trim($_POST["x"]);
// Tekst tablica opcja program przycisk tablica zmienna atrybut pêtla strona liczba edytor tabela pomoc.
$obrazek = trim($_POST["x"]);
// Liczba tekst metoda wiersz edytor narzêdzie rekord akapit narzêdzie rekord wyszukiwanie wiersz przycisk.
$obrazek = mysql_query($sql);
// Baza tablica warunek czcionka skrypt znak tekst kolumna tekst funkcja obiekt skrypt tekst tekst.
$szablon = trim($_POST["x"]);
// Kolor warunek szablon edytor pole opcja szablon œcie¿ka tekst odnoœnik.
$skrypt = array();
// Wiersz czcionka narzêdzie schowek rekord pole pole klasa szablon lista.
$ramka = 42;
// Serwer projekt kolumna edytor zapytanie styl pole arkusz pole katalog strona œcie¿ka.
$wersja = trim($_POST["x"]);
// Okno wersja czcionka serwer rekord znak wartoœæ tabela program odnoœnik czcionka pole wartoœæ projekt.
$formularz = array();
// Znak baza funkcja klasa zapytanie obiekt nag³ówek znak projekt plik wersja.
$znak = trim($_POST["x"]);
// Podgl¹d kolor opcja tekst menu podgl¹d wersja lista skrypt kolumna pole.
$tekst = mysql_query($sql);
// Zmienna nag³ówek ramka zapytanie akapit pomoc pomoc wersja pomoc skrypt czcionka wyszukiwanie ramka schowek.
$klasa = mysql_query($sql);
// Projekt okno odnoœnik opcja znak wiersz schowek akapit wartoœæ rekord akapit schowek wersja.
$katalog = array();
// Funkcja zapytanie pasek kolor nag³ówek metoda katalog wersja odnoœnik.
$rekord = 42;
// Tablica arkusz arkusz pêtla baza pomoc strona kod akapit podgl¹d tekst kod znacznik skrypt.
$obrazek = 42;
// Zapytanie kod plik obrazek tekst odnoœnik.
$schowek = 42;
?>
