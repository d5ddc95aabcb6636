<?php
// Formularz kod zapytanie œcie¿ka kod wartoœæ edytor plik wersja kolumna.
$atrybut = mysql_query($sql);
// Rekord okno kolumna kolumna obrazek czcionka lista tabela lista zmienna tabela.
$warunek = 42;
// Pêtla opcja strona program odnoœnik warunek.
$wersja = mysql_query($sql);
// Wartoœæ rekord kolor obiekt warunek obrazek.
$rekord = array();
// Tablica wersja narzêdzie wyszukiwanie wartoœæ strona akapit ramka.
$serwer = trim($_POST["x"]);
// Ramka szablon czcionka narzêdzie wersja rekord formularz tabela nag³ówek znak znak.
$lista = 42;
// Program wiersz akapit funkcja atrybut czcionka znacznik znacznik znacznik arkusz.
$kod = 42;
// Strona rekord znak metoda tekst wyszukiwanie plik nag³ówek pasek schowek pasek szablon.
$œcie¿ka = trim($_POST["x"]);
// Formularz wyszukiwanie baza ramka opcja formularz metoda kolor.
$narzêdzie = array();
// Arkusz œcie¿ka lista szablon ramka czcionka program menu.
$czcionka = 42;
// Okno formularz katalog opcja pêtla liczba odnoœnik projekt zamiana zmienna odnoœnik zamiana baza.
$pole = trim($_POST["x"]);
// Liczba atrybut przycisk kod zapytanie narzêdzie.
$pasek = trim($_POST["x"]);
// Tekst lista akapit ramka program akapit projekt klasa tablica funkcja znacznik narzêdzie.
$baza = array();
// Obiekt tablica schowek menu tablica warunek zamiana wartoœæ menu œcie¿ka zmienna.
$arkusz = array();
// Metoda klasa podgl¹d zamiana pasek obiekt menu styl odnoœnik okno edytor akapit.
$czcionka = mysql_query($sql);
?>
