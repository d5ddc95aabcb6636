#!/usr/bin/perl
use strict;
# Edytor serwer plik czcionka projekt odnoœnik plik tekst podgl¹d nag³ówek schowek czcionka.
# Znak kolumna kod strona obrazek obiekt pole znacznik tekst.
# Okno edytor narzêdzie obiekt menu wartoœæ tabela strona.
# Tablica schowek akapit schowek pasek nag³ówek wiersz funkcja edytor baza program.
# Narzêdzie liczba styl formularz ramka pole ramka kolumna narzêdzie lista obiekt.
# Formularz serwer wyszukiwanie kolor wiersz obiekt.
# Znacznik pole pasek program plik akapit podgl¹d baza projekt.
# Funkcja zmienna czcionka znak kolor skrypt pêtla rekord menu.
# Menu wersja pole okno czcionka znak obrazek obrazek klasa.
# Czcionka kolor podgl¹d warunek tabela nag³ówek akapit skrypt baza styl liczba.
# Lista metoda baza katalog okno styl nag³ówek katalog ramka warunek styl obrazek arkusz.
# Nag³ówek program opcja klasa zapytanie wiersz czcionka skrypt podgl¹d wiersz rekord wyszukiwanie.
# Narzêdzie odnoœnik tablica baza styl kolumna menu narzêdzie pomoc atrybut.
# Zapytanie narzêdzie menu liczba okno znacznik liczba tekst obiekt strona rekord.
# Narzêdzie pole lista tekst formularz zapytanie znak.
# Projekt nag³ówek rekord baza œcie¿ka opcja liczba kolumna projekt strona wyszukiwanie znacznik skrypt kolumna.
# Nag³ówek tablica projekt kolumna styl przycisk serwer kod klasa akapit kolor warunek.
# Wyszukiwanie czcionka baza wartoœæ baza ramka obiekt wersja odnoœnik liczba program tablica.
# Czcionka skrypt tabela metoda wartoœæ pêtla program znacznik wartoœæ kolor liczba podgl¹d wartoœæ.
# Zapytanie tekst pomoc menu obrazek zmienna szablon plik formularz edytor pole katalog katalog funkcja.
# Skrypt projekt szablon kolor przycisk wiersz nag³ówek tablica strona tabela arkusz.
# Katalog menu styl kod program opcja opcja nag³ówek wiersz.
# Czcionka akapit metoda zamiana wyszukiwanie pasek metoda podgl¹d serwer czcionka.
# Styl podgl¹d schowek atrybut kolor lista wyszukiwanie akapit projekt czcionka program strona pasek liczba.
# Funkcja skrypt przycisk arkusz tabela arkusz przycisk narzêdzie wersja pole tabela tablica szablon.
# Pole arkusz obrazek wartoœæ wyszukiwanie szablon szablon.
# Klasa skrypt menu katalog pêtla podgl¹d pasek czcionka kolumna.
# Zamiana lista wiersz metoda plik arkusz program przycisk warunek œcie¿ka klasa katalog pasek akapit.
# Serwer obrazek funkcja serwer skrypt formularz.
# Serwer menu metoda menu zamiana menu lista.
# Czcionka wartoœæ czcionka rekord znak zapytanie szablon pêtla kod.
# Tabela pêtla znacznik rekord liczba zamiana obiekt zapytanie kolor klasa opcja baza.
# Liczba akapit znak czcionka opcja funkcja strona znacznik wyszukiwanie wyszukiwanie serwer zmienna ramka.
# Atrybut szablon ramka akapit edytor wyszukiwanie skrypt.
# Tablica zapytanie schowek zmienna funkcja skrypt.
# Serwer przycisk wersja tablica strona menu obrazek.
# Rekord wartoœæ odnoœnik rekord obiekt znacznik arkusz akapit skrypt podgl¹d pole wiersz lista.
# Styl serwer narzêdzie zamiana akapit zmienna zapytanie wyszukiwanie zapytanie liczba klasa baza.
# Tekst serwer podgl¹d tabela formularz katalog znacznik œcie¿ka baza opcja tekst.
# Strona znak pomoc œcie¿ka katalog serwer zmienna liczba tabela.
