// Finnish forms through the built rule set and dictionary: each inflection
// class with its gradation, vowel harmony and plural stem, compounds,
// participles and irregular words, with the base form expected first.
#include <gtest/gtest.h>

#include "finnish_test_support.h"

namespace zev::suomi::test {
namespace {

struct FormCase {
  const char* form;
  const char* base;  // the first base form LEMMA gives
  const char* what;
};

const FormCase kForms[] = {
    // valo type and the kala type with o in the plural
    {"talo", "talo", "1 nominative"},
    {"taloissa", "talo", "1 plural inessive"},
    {"talojen", "talo", "1 plural genitive"},
    {"katon", "katto", "1 tt:t weak genitive"},
    {"kattoon", "katto", "1 tt:t strong illative"},
    {"katoissa", "katto", "1 tt:t weak plural"},
    {"kirjassa", "kirja", "9 back harmony after i"},
    {"kissoja", "kissa", "9 a:o before the plural j"},
    {"kaupan", "kauppa", "9 pp:p weak"},
    {"kauppoja", "kauppa", "9 pp:p strong plural"},
    // koira type: the a drops before the plural i
    {"koiria", "koira", "10 a dropped"},
    {"hyvää", "hyvä", "10 front harmony"},
    {"hyvien", "hyvä", "10 front plural genitive"},
    {"päivässä", "päivä", "10 front inessive"},
    // i and e stems
    {"ristejä", "risti", "5 plural e"},
    {"ovea", "ovi", "7 e stem"},
    {"lehden", "lehti", "7 t:d"},
    {"unta", "uni", "24 consonant partitive"},
    {"pientä", "pieni", "26 front partitive"},
    {"vuoden", "vuosi", "27 s:d"},
    {"vuotta", "vuosi", "27 tt partitive"},
    {"kädessä", "käsi", "27 front"},
    // consonant stems
    {"puhelimessa", "puhelin", "33 m stem"},
    {"onnettomia", "onneton", "34 inverse tt:t"},
    {"naisten", "nainen", "38 back"},
    {"ihmisiä", "ihminen", "38 front"},
    {"vastauksen", "vastaus", "39"},
    {"renkaan", "rengas", "41 inverse ng:nk"},
    {"vieraita", "vieras", "41 plural"},
    {"kuolleet", "kuollut", "47"},
    {"liikkeessä", "liike", "48 inverse k:kk"},
    {"hameita", "hame", "48 plural"},
    {"vapaita", "vapaa", "17 long vowel shortened"},
    {"maahan", "maa", "18 illative with h"},
    // verbs
    {"sanoin", "sanoa", "52 past"},
    {"sanottiin", "sanoa", "52 passive past"},
    {"otan", "ottaa", "53 tt:t weak present"},
    {"otettiin", "ottaa", "53 weak passive"},
    {"huudan", "huutaa", "54 t:d"},
    {"tiesi", "tietää", "76 past with s"},
    {"annoin", "antaa", "56 nt:nn and o past"},
    {"luen", "lukea", "58 k:0"},
    {"opin", "oppia", "61 pp:p"},
    {"voimme", "voida", "62 present"},
    {"saan", "saada", "63"},
    {"nousee", "nousta", "66"},
    {"tulen", "tulla", "67"},
    {"meni", "mennä", "67 front"},
    {"ajattelen", "ajatella", "67 inverse tt:t"},
    {"valitsen", "valita", "69"},
    {"tapaan", "tavata", "73 inverse p:v"},
    {"selviää", "selvitä", "75"},
    // participles keep their own base form
    {"puuttuva", "puuttuva", "present participle"},
    {"puuttuvia", "puuttuva", "present participle plural"},
    {"tuettu", "tuettu", "passive participle"},
    // compounds, prefixes, derivations
    {"kirjakaupassa", "kirjakauppa", "compound, gradation in the last part"},
    {"tietokoneella", "tietokone", "compound"},
    {"epäonnistui", "epäonnistua", "prefix before a verb"},
    {"helpompi", "helppo", "comparative from the weak stem"},
    {"nopeasti", "nopea", "-sti adverb"},
    {"Talossa", "talo", "capital letter"},
    // irregular words
    {"sen", "se", "pronoun"},
    {"minulle", "minä", "pronoun"},
    {"on", "olla", "olla"},
    {"tehtiin", "tehdä", "tehdä"},
    {"miehet", "mies", "mies"},
};

TEST(FinnishForms, EachFormIsKnownWithItsBaseFormFirst) {
  FinnishModule& m = BuiltModule();
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(std::string(c.form) + " (" + c.what + ")");
    EXPECT_EQ(m.Verify(Oem(c.form)), 0);
    std::vector<std::string> bases = LemmasOf(c.form);
    ASSERT_FALSE(bases.empty());
    EXPECT_EQ(bases.front(), c.base);
  }
}

// Forms the rules must refuse although the letters could come from the
// lexicon: wrong harmony, wrong grade, a possessive suffix after a long
// vowel, a letter as the last part of a compound.
TEST(FinnishForms, WrongFormsAreRefused) {
  FinnishModule& m = BuiltModule();
  for (const char* wrong : {"kirjä", "hyvaa", "taloissä", "kattossa", "katossa2", "kaupa", "huutsi",
                            "koiraia", "vastaaviiin", "talox", "kirjaakauppa"}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(m.Verify(Oem(wrong)), kCodeUnknownWord);
  }
}

}  // namespace
}  // namespace zev::suomi::test
