// Countries and currencies: every row of the tables read both ways, the rows that differ
// between the two country tables, and currency codes with two rows.
#include "nfse/codes/pais_moeda.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::nfse {
namespace {

// The countries as BACEN code, two-letter code and ISO numeric code.
constexpr const char* kPaises =
    "132 AF 4, 175 AL 8, 200 CW 531, 230 DE 276, 310 BF 854, 370 AD 20, 400 AO 24, 418 AI 660, 420 AQ "
    "10, 434 AG 28, 531 SA 682, 590 DZ 12, 639 AR 32, 647 AM 51, 655 AW 533, 698 AU 36, 728 AT 40, "
    "736 AZ 31, 779 BS 44, 809 BH 48, 817 BD 50, 833 BB 52, 850 BY 112, 876 BE 56, 884 BZ 84, 906 BM "
    "60, 930 MM 104, 973 BO 68, 981 BA 70, 990 BQ 535, 1015 BW 72, 1023 BV 74, 1058 BR 76, 1082 BN "
    "96, 1112 BG 100, 1155 BI 108, 1198 BT 64, 1279 CV 132, 1376 KY 136, 1414 KH 116, 1457 CM 120, "
    "1490 CA 124, 1538 KZ 398, 1546 QA 634, 1589 CL 152, 1600 CN 156, 1619 TW 158, 1635 CY 196, 1651 "
    "CC 166, 1694 CO 170, 1732 KM 174, 1775 CG 178, 1830 CK 184, 1872 KP 408, 1902 KR 410, 1937 CI "
    "384, 1953 HR 191, 1961 CR 188, 1988 KW 414, 1996 CU 192, 2291 BJ 204, 2321 DK 208, 2356 DM 212, "
    "2399 EC 218, 2402 EG 818, 2437 ER 232, 2445 AE 784, 2453 ES 724, 2461 SI 705, 2470 SK 703, 2496 "
    "US 840, 2518 EE 233, 2534 ET 231, 2550 FK 238, 2593 FO 234, 2674 PH 608, 2712 FI 246, 2755 FR "
    "250, 2810 GA 266, 2852 GM 270, 2895 GH 288, 2917 GE 268, 2925 GS 239, 2933 GI 292, 2976 GD 308, "
    "3018 GR 300, 3050 GL 304, 3093 GP 312, 3131 GU 316, 3174 GT 320, 3212 GG 831, 3255 GF 254, 3298 "
    "GN 324, 3310 GQ 226, 3344 GW 624, 3379 GY 328, 3417 HT 332, 3433 HM 334, 3450 HN 340, 3514 HK "
    "344, 3557 HU 348, 3573 YE 887, 3595 IM 833, 3611 IN 356, 3654 ID 360, 3697 IQ 368, 3727 IR 364, "
    "3751 IE 372, 3794 IS 352, 3832 IL 376, 3867 IT 380, 3913 JM 388, 3930 JE 832, 3999 JP 392, 4030 "
    "JO 400, 4111 KI 296, 4200 LA 418, 4260 LS 426, 4278 LV 428, 4316 LB 422, 4340 LR 430, 4383 LY "
    "434, 4405 LI 438, 4421 LT 440, 4456 LU 442, 4472 MO 446, 4499 MK 807, 4502 MG 450, 4553 MY 458, "
    "4588 MW 454, 4618 MV 462, 4642 ML 466, 4677 MT 470, 4723 MP 580, 4740 MA 504, 4766 MH 584, 4774 "
    "MQ 474, 4855 MU 480, 4880 MR 478, 4898 YT 175, 4936 MX 484, 4944 MD 498, 4952 MC 492, 4979 MN "
    "496, 4985 ME 499, 4995 FM 583, 5010 MS 500, 5053 MZ 508, 5070 NA 516, 5088 NR 520, 5118 CX 162, "
    "5177 NP 524, 5215 NI 558, 5258 NE 562, 5282 NG 566, 5312 NU 570, 5355 NF 574, 5380 NO 578, 5428 "
    "NC 540, 5452 PG 598, 5487 NZ 554, 5517 VU 548, 5568 OM 512, 5665 UM 581, 5738 NL 528, 5754 PW "
    "585, 5762 PK 586, 5780 PS 275, 5800 PA 591, 5860 PY 600, 5894 PE 604, 5932 PN 612, 5991 PF 258, "
    "6033 PL 616, 6076 PT 620, 6114 PR 630, 6238 KE 404, 6254 KG 417, 6289 GB 826, 6408 CF 140, 6475 "
    "DO 214, 6602 RE 638, 6653 ZW 716, 6700 RO 642, 6750 RW 646, 6769 RU 643, 6777 SB 90, 6858 EH "
    "732, 6874 SV 222, 6904 WS 882, 6912 AS 16, 6939 BL 652, 6955 KN 659, 6971 SM 674, 6980 SX 534, "
    "6998 MF 663, 7005 PM 666, 7056 VC 670, 7102 SH 654, 7153 LC 662, 7200 ST 678, 7285 SN 686, 7315 "
    "SC 690, 7358 SL 694, 7370 RS 688, 7412 SG 702, 7447 SY 760, 7480 SO 706, 7501 LK 144, 7544 SZ "
    "748, 7552 SJ 744, 7560 ZA 710, 7595 SD 729, 7600 SS 728, 7641 SE 752, 7676 CH 756, 7706 SR 740, "
    "7722 TJ 762, 7765 TH 764, 7803 TZ 834, 7811 TF 260, 7820 IO 86, 7838 DJ 262, 7889 TD 148, 7919 "
    "CZ 203, 7951 TL 626, 8001 TG 768, 8052 TK 772, 8109 TO 776, 8150 TT 780, 8206 TN 788, 8230 TC "
    "796, 8249 TM 795, 8273 TR 792, 8281 TV 798, 8311 UA 804, 8338 UG 800, 8451 UY 858, 8478 UZ 860, "
    "8486 VA 336, 8508 VE 862, 8583 VN 704, 8630 VG 92, 8664 VI 850, 8702 FJ 242, 8753 WF 876, 8885 "
    "CD 180, 8907 ZM 894 ";

// The currencies as BACEN code and ISO numeric code, in search order.
constexpr const char* kMoedas =
    "5 971, 785 710, 490 8, 635 973, 820 682, 95 12, 706 32, 275 51, 328 533, 150 36, 607 944, 155 "
    "44, 105 48, 905 50, 175 52, 831 974, 180 84, 160 60, 30 68, 612 977, 755 72, 790 986, 185 96, "
    "365 108, 665 64, 665 356, 295 132, 825 116, 165 124, 800 634, 190 136, 913 398, 197 990, 197 "
    "152, 715 990, 715 152, 795 156, 195 702, 720 170, 720 970, 721 170, 721 970, 368 174, 363 976, "
    "925 408, 930 410, 40 188, 100 414, 725 931, 725 192, 55 208, 390 262, 535 818, 45 222, 45 840, "
    "145 784, 625 232, 9 230, 545 238, 200 242, 735 608, 640 901, 90 270, 35 936, 482 981, 530 292, "
    "770 320, 170 328, 398 324, 440 332, 440 840, 495 340, 205 344, 345 348, 810 886, 860 356, 865 "
    "360, 815 364, 115 368, 60 352, 880 376, 230 388, 470 392, 125 400, 780 418, 603 426, 560 422, "
    "235 430, 130 434, 685 446, 132 807, 406 969, 828 458, 760 454, 870 462, 139 504, 840 480, 670 "
    "478, 671 478, 741 979, 741 484, 775 104, 622 943, 503 498, 915 496, 173 516, 173 710, 845 524, "
    "51 558, 630 566, 65 578, 805 512, 20 590, 20 840, 778 598, 875 586, 450 600, 660 604, 380 953, "
    "975 985, 950 404, 892 417, 730 214, 506 946, 420 646, 830 643, 250 90, 912 882, 570 654, 500 "
    "694, 133 941, 850 690, 575 760, 960 706, 855 144, 585 748, 134 938, 136 728, 70 752, 255 968, "
    "835 972, 15 764, 946 834, 75 203, 680 776, 210 780, 135 788, 608 934, 642 949, 460 980, 955 800, "
    "745 940, 745 858, 893 860, 920 548, 260 704, 766 967, 218 932 ";

struct Pais {
  int bacen;
  std::string sigla;
  int iso;
};

std::vector<Pais> LerPaises() {
  std::vector<Pais> paises;
  std::istringstream in(kPaises);
  std::string item;
  while (std::getline(in, item, ',')) {
    std::istringstream campos(item);
    Pais p;
    campos >> p.bacen >> p.sigla >> p.iso;
    paises.push_back(p);
  }
  return paises;
}

TEST(PaisMoeda, EveryCountryReadsBothWays) {
  const std::vector<Pais> paises = LerPaises();
  ASSERT_EQ(paises.size(), 248u);
  // BACEN codes the two-letter table leaves out, and the two it swaps.
  const std::set<int> semSigla = {200, 420, 990, 1023, 2925, 3212, 3433, 3930, 4898, 6939, 7552, 7811, 8753};
  for (const Pais& p : paises) {
    EXPECT_EQ(SiglaPaisParaCodigoBacen(p.sigla), p.bacen) << p.sigla;
    EXPECT_EQ(CodigoBacenParaCodigoISOPais(p.bacen), p.iso) << p.bacen;
    EXPECT_EQ(CodigoISOPaisParaCodigoBacen(p.iso), p.bacen) << p.iso;
    if (semSigla.count(p.bacen)) {
      EXPECT_EQ(CodigoBacenParaSiglaPais(p.bacen), "") << p.bacen;
    } else if (p.bacen != 6980 && p.bacen != 6998) {
      EXPECT_EQ(CodigoBacenParaSiglaPais(p.bacen), p.sigla) << p.bacen;
    }
  }
}

TEST(PaisMoeda, TheTwoLetterTableKeepsOlderCodes) {
  struct {
    int bacen;
    const char* sigla;
  } const casos[] = {
      {1058, "BR"}, {6980, "MF"}, {6998, "SX"}, {477, "NL"},  {1504, "GG"}, {1508, "JE"},  {1511, "ES"},
      {2003, "CW"}, {3964, "US"}, {4235, "MY"}, {4525, "PT"}, {4885, "YT"}, {4901, "US"}, {6781, "KN"},
      {8737, "US"}, {8958, "PA"}, {200, ""},    {0, ""},      {-1, ""},     {99999, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(CodigoBacenParaSiglaPais(c.bacen), c.sigla) << c.bacen;
  EXPECT_EQ(SiglaPaisParaCodigoBacen("MF"), 6998);
  EXPECT_EQ(SiglaPaisParaCodigoBacen("SX"), 6980);
  EXPECT_EQ(SiglaPaisParaCodigoBacen("BR"), 1058);
  EXPECT_EQ(CodigoBacenParaCodigoISOPais(1058), 76);
  EXPECT_EQ(CodigoBacenParaCodigoISOPais(200), 531);
  EXPECT_EQ(CodigoISOPaisParaCodigoBacen(76), 1058);
  // Nothing is folded, trimmed or filled.
  for (const char* sigla : {"br", "Br", " BR", "BR ", "", "BRA"}) EXPECT_EQ(SiglaPaisParaCodigoBacen(sigla), 0) << sigla;
  EXPECT_EQ(CodigoISOPaisParaCodigoBacen(0), 0);
  EXPECT_EQ(CodigoBacenParaCodigoISOPais(0), 0);
}

TEST(PaisMoeda, EveryCurrencyRowAndTheFirstRowOfASharedCode) {
  std::istringstream in(kMoedas);
  std::string item;
  std::set<int> vistos;
  int linhas = 0;
  while (std::getline(in, item, ',')) {
    std::istringstream campos(item);
    int bacen = 0, iso = 0;
    campos >> bacen >> iso;
    ++linhas;
    if (vistos.insert(bacen).second) {
      EXPECT_EQ(CodigoMoedaBacenParaISO(bacen), iso) << bacen;
    }
  }
  EXPECT_EQ(linhas, 158);
  EXPECT_EQ(vistos.size(), 146u) << "twelve codes have two rows";
  EXPECT_EQ(CodigoMoedaBacenParaISO(790), 986);
  EXPECT_EQ(CodigoMoedaBacenParaISO(715), 990);
  EXPECT_EQ(CodigoMoedaBacenParaISO(745), 940);
  EXPECT_EQ(CodigoMoedaBacenParaISO(220), 0);
  EXPECT_EQ(CodigoMoedaBacenParaISO(1), 0);
}

}  // namespace
}  // namespace orvo::nfse
