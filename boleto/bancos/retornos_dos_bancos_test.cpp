// boleto/bancos/retornos_dos_bancos_test.cpp — a return file of each bank, as a shop downloads it,
// read from disk by the component: whole it gives every title; cut short (without its trailer, in
// the middle of a line, or the stored download that stopped half way) it is refused naming the
// line, and no title of it is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

struct RetornoDoBanco {
  const char* arquivo;  // in boleto/bancos/testdata/retornos/
  TOrvoTipoCobranca banco;
  int titulos;
};

void PrintTo(const RetornoDoBanco& r, std::ostream* os) { *os << r.arquivo; }

const RetornoDoBanco kRetornosDosBancos[] = {
    {"amazonia_cnab240", cobBancoDaAmazonia, 1}, {"amazonia_cnab400", cobBancoDaAmazonia, 2},
    {"banestes_cnab240", cobBanestes, 1},        {"banestes_cnab400", cobBanestes, 2},
    {"banrisul_cnab240", cobBanrisul, 3},        {"banrisul_cnab400", cobBanrisul, 3},
    {"bb_cnab240", cobBancoDoBrasil, 2},         {"bb_cnab400", cobBancoDoBrasil, 2},
    {"bradesco_cnab400", cobBradesco, 2},        {"caixa_cnab400", cobCaixaEconomica, 3},
    {"caixa_sicob_cnab240", cobCaixaSicob, 1},   {"caixa_sicob_cnab400", cobCaixaSicob, 2},
    {"hsbc_cnab240", cobHSBC, 1},                {"hsbc_cnab400", cobHSBC, 2},
    {"nordeste_cnab400", cobBancoDoNordeste, 2},
    {"itau_cnab400", cobItau, 3},                {"mercantil_cnab400", cobBancoMercantil, 1},
    {"sicredi_cnab240", cobSicred, 1},           {"sicredi_cnab400", cobSicred, 4},
    {"sisprime_cnab400", cobBancoSisprime, 2},   {"moneyplus_cnab400", cobMoneyPlus, 2},
    {"moneyplus_cnab240", cobMoneyPlus, 1},
    {"ailos_cnab240", cobBancoAilos, 2},         {"banese_cnab240", cobBanese, 1},
    {"santander_cnab240", cobSantander, 1},      {"santander_cnab400", cobSantander, 2},
    // the CNAB 400 shape the banks' readers share: header, two details, trailer
    {"abc_brasil_cnab400", cobBancoABCBrasil, 2},
    {"alfa_cnab400", cobBancoAlfa, 2},
    {"bocom_bbm_cnab400", cobBancoBocomBBM, 2},
    {"bradesco_sicoob_cnab400", cobBradescoSICOOB, 2},
    {"c6_cnab400", cobBancoC6, 2},
    {"credisan_cnab400", cobBancoCredisan, 2},
    {"credisis_cnab400", cobCrediSIS, 2},
    {"daycoval_cnab400", cobDaycoval, 2},
    {"fibra_cnab400", cobBancoFibra, 2},
    {"industrial_brasil_cnab400", cobBancoIndustrialBrasil, 2},
    {"original_cnab400", cobBancoOriginal, 2},
    {"pefisa_cnab400", cobBancoPefisa, 2},
    {"pine_cnab400", cobBancoPine, 2},
    {"rendimento_cnab400", cobBancoRendimento, 2},
    {"safra_cnab400", cobBancoSafra, 2},
    {"safra_bradesco_cnab400", cobSafraBradesco, 2},
    {"sicoob_cnab400", cobBancoSicoob, 2},
    {"sofisa_cnab400", cobBancoSofisa, 2},
    {"sofisa_itau_cnab400", cobBancoSofisaItau, 2},
    {"sofisa_santander_cnab400", cobBancoSofisaSantander, 2},
    {"unicred_es_cnab400", cobUnicredES, 2},
    {"uniprime_cnab400", cobUniprime, 2},
    {"vortx_cnab400", cobBancoVortx, 2},
    {"votorantim_cnab400", cobBancoVotorantim, 2},
    {"brb_cnab400", cobBRB, 2},                  {"bs2_cnab400", cobBS2, 2},
    {"inter_cnab400", cobBancoInter, 2},         {"ailos_cnab400", cobBancoAilos, 2},
    {"banese_cnab400", cobBanese, 2},            {"brasil_sicoob_cnab240", cobBancoDoBrasilSICOOB, 2},
    {"cresol_scrs_cnab240", cobBancoCresolSCRS, 2},
    // and the CNAB 240 shape they share: file and lot headers, two titles of segments T and U, trailers
    {"abc_brasil_cnab240", cobBancoABCBrasil, 2},
    {"credisis_cnab240", cobCrediSIS, 2},
    {"cresol_cnab240", cobBancoCresol, 2},
    {"pefisa_cnab240", cobBancoPefisa, 2},
    {"safra_cnab240", cobBancoSafra, 2},
    {"sicoob_cnab240", cobBancoSicoob, 2},
    {"sulcredi_cnab240", cobBancoSulcredi, 2},
    {"unicred_es_cnab240", cobUnicredES, 2},
    {"unicred_rs_cnab240", cobUnicredRS, 2},
    {"uniprime_cnab240", cobUniprime, 2},
};

fs::path PastaDosRetornos() { return orvo::testing::SourceDir() / "boleto" / "bancos" / "testdata" / "retornos"; }

// The lines of a file ended by CR LF.
std::vector<std::string> LinhasDoRetorno(const std::string& bytes) {
  std::vector<std::string> linhas;
  for (std::size_t inicio = 0, fim; (fim = bytes.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
    linhas.push_back(bytes.substr(inicio, fim - inicio));
  return linhas;
}

class RetornosDosBancos : public ::testing::TestWithParam<RetornoDoBanco> {
 protected:
  RetornosDosBancos() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(GetParam().banco);
    // The beneficiary is the file's own: what is judged here is the file, not whose it is.
    boleto.LeCedenteRetorno = true;
  }
  // Reads the bytes as a file of the return folder, the way a shop's download is read.
  std::string Ler(const std::string& bytes) {
    WriteFileBytes(pasta / "retorno.ret", bytes);
    boleto.DirArqRemessa.clear();
    boleto.NomeArqRetorno = (pasta / "retorno.ret").string();
    return ExceptionMessage([&] { boleto.LerRetorno(); });
  }
  std::string Original() { return ReadFileBytes(PastaDosRetornos() / (std::string(GetParam().arquivo) + ".ret")); }
  TempDir pasta;
  TOrvoBoleto boleto;
};

TEST_P(RetornosDosBancos, WholeFileGivesEveryTitle) {
  ASSERT_EQ(Ler(Original()), "");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), GetParam().titulos);
}

TEST_P(RetornosDosBancos, FileCutShortIsRefusedNamingTheLine) {
  const std::string bytes = Original();
  const std::vector<std::string> linhas = LinhasDoRetorno(bytes);
  ASSERT_GE(linhas.size(), 3u);
  const std::size_t largura = linhas[0].size();
  std::string sem_trailer;
  for (std::size_t i = 0; i + 1 < linhas.size(); ++i) sem_trailer += linhas[i] + "\r\n";
  // The download stopped 150 characters into the line before the trailer.
  const std::size_t inicio_penultima = bytes.size() - linhas.back().size() - 2 - linhas[linhas.size() - 2].size() - 2;
  const std::string cortado = bytes.substr(0, inicio_penultima + 150);
  const struct {
    const char* caso;
    std::string bytes;
    std::string mensagem;
  } casos[] = {
      {"without its trailer", sem_trailer,
       "Linha " + std::to_string(linhas.size() - 1) +
           " do arquivo de retorno não é o trailer do arquivo (registro 9): o arquivo está incompleto."},
      {"cut in the middle of a line", cortado,
       "Linha " + std::to_string(linhas.size() - 1) + " do arquivo de retorno com 150 caracteres, esperados " +
           std::to_string(largura) + "."},
  };
  for (const auto& c : casos) {
    boleto.CriarTituloNaLista();  // what an earlier reading left
    EXPECT_EQ(Ler(c.bytes), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << c.caso << ": nothing of it is kept";
  }
}

// A field of a bank's file that does not read (a letter in a code, a count or a date, a date of
// no calendar) refuses the file naming the line and the field: read as 0 or as no date it would be
// another occurrence, or a payment without its date. Nothing of the file is kept.
TEST(RetornoComCampoIlegivel, IsRefusedNamingTheLineAndTheField) {
  RegistrarBancos();
  const struct {
    const char* arquivo;
    TOrvoTipoCobranca banco;
    int linha, posicao;
    const char* texto;
    const char* mensagem;
  } casos[] = {
      {"moneyplus_cnab240", cobMoneyPlus, 4, 138, "31022025",
       "Linha 4 do arquivo de retorno: data de ocorrência \"31/02/2025\" do segmento U não é uma data válida."},
      {"moneyplus_cnab240", cobMoneyPlus, 3, 16, "0X",
       "Linha 3 do arquivo de retorno: ocorrência \"0X\" nas posições 16 a 17 não é um número."},
      {"amazonia_cnab240", cobBancoDaAmazonia, 2, 16, "O6",
       "Linha 2 do arquivo de retorno: campo \"O6\" nas posições 16 a 17 não é um número."},
      {"caixa_sicob_cnab240", cobCaixaSicob, 3, 16, "X2",
       "Linha 3 do arquivo de retorno: campo \"X2\" nas posições 16 a 17 não é um número."},
      {"hsbc_cnab240", cobHSBC, 4, 138, "05O3",
       "Linha 4 do arquivo de retorno: campo \"05O320\" nas posições 138 a 143 não é um número."},
      {"itau_cnab400", cobItau, 2, 109, "X6",
       "Linha 2 do arquivo de retorno: campo \"X6\" nas posições 109 a 110 não é um número."},
      {"banrisul_cnab400", cobBanrisul, 2, 296, "0A",
       "Linha 2 do arquivo de retorno: campo \"0A0325\" nas posições 296 a 301 não é um número."},
      {"banestes_cnab400", cobBanestes, 2, 174, "X1",
       "Linha 2 do arquivo de retorno: código \"X1\" nas posições 174 a 175 não é um número."},
      {"sicredi_cnab400", cobSicred, 1, 111, "00000A1",
       "Linha 1 do arquivo de retorno: campo \"00000A1\" nas posições 111 a 117 não é um número."},
      // a letter in a nosso número: its digits alone would be another title's number
      {"amazonia_cnab400", cobBancoDaAmazonia, 2, 63, "O",
       "Linha 2 do arquivo de retorno: nosso número \"O0000001234\" não é um número."},
      {"bb_cnab240", cobBancoDoBrasil, 3, 44, "O",
       "Linha 3 do arquivo de retorno: nosso número \"O0012\" não é um número."},
      {"caixa_sicob_cnab240", cobCaixaSicob, 3, 47, "O",
       "Linha 3 do arquivo de retorno: nosso número \"O212345678\" não é um número."},
      {"hsbc_cnab400", cobHSBC, 2, 127, "O",
       "Linha 2 do arquivo de retorno: nosso número \"O7890000425\" não é um número."},
      {"sicredi_cnab240", cobSicred, 3, 38, "O",
       "Linha 3 do arquivo de retorno: nosso número \"O4200123\" não é um número."},
      // the beneficiary's document the file gives (with LeCedenteRetorno) that is none
      {"bb_cnab240", cobBancoDoBrasil, 1, 19, "I",
       "Linha 1 do arquivo de retorno: CNPJ/CPF do beneficiário \"I1222333000181\": CNPJ inválido."},
      {"sicredi_cnab240", cobSicred, 1, 22, "I",
       "Linha 1 do arquivo de retorno: CNPJ/CPF do beneficiário \"I2345678909\": CPF deve ter 11 dígitos. (Apenas "
       "números)"},
      {"moneyplus_cnab240", cobMoneyPlus, 1, 19, "I",
       "Linha 1 do arquivo de retorno: CNPJ\\CPF: 1222333000181 do arquivo não é um documento válido."},
      // Banrisul's CNAB 240 reader named neither the line nor the field
      {"banrisul_cnab240", cobBanrisul, 3, 82, "00000000000O",
       "Linha 3 do arquivo de retorno: valor \"00000000000O050\" nas posições 82 a 96 não é um número."},
      // the bank's number of a file read as another bank's (it was an English conversion error)
      {"itau_cnab400", cobItau, 1, 77, "34I",
       "Linha 1 do arquivo de retorno: número do banco \"34I\" nas posições 77 a 79 não é um número."},
      {"bb_cnab240", cobBancoDoBrasil, 1, 1, "0O1",
       "Linha 1 do arquivo de retorno: número do banco \"0O1\" nas posições 1 a 3 não é um número."},
      // an account, an agency or a nosso número whose letter was dropped: the digits left are another's
      {"ailos_cnab240", cobBancoAilos, 1, 60, "O",
       "Linha 1 do arquivo de retorno: conta \"O0001234567\" nas posições 60 a 70 não é um número."},
      {"ailos_cnab240", cobBancoAilos, 1, 35, "O",
       "Linha 1 do arquivo de retorno: convênio \"12O456              \" nas posições 33 a 52 não é um número."},
      {"ailos_cnab240", cobBancoAilos, 1, 55, "I",
       "Linha 1 do arquivo de retorno: agência \"03I66\" nas posições 53 a 57 não é um número."},
      {"santander_cnab400", cobSantander, 2, 25, "O",
       "Linha 2 do arquivo de retorno: conta \"130O0123\" nas posições 22 a 29 não é um número."},
      {"santander_cnab240", cobSantander, 1, 40, "I",
       "Linha 1 do arquivo de retorno: conta \"01I000123\" nas posições 38 a 46 não é um número."},
      {"banese_cnab240", cobBanese, 3, 50, "O",
       "Linha 3 do arquivo de retorno: nosso número \"00000021O001234\" nas posições 42 a 56 não é um número."},
      // the beneficiary's document of a CNAB 400 file that is none: it was left out, and the file read
      {"alfa_cnab400", cobBancoAlfa, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      {"abc_brasil_cnab400", cobBancoABCBrasil, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      {"c6_cnab400", cobBancoC6, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      {"pefisa_cnab400", cobBancoPefisa, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      {"votorantim_cnab400", cobBancoVotorantim, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      {"safra_cnab400", cobBancoSafra, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      {"unicred_es_cnab400", cobUnicredES, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      {"uniprime_cnab400", cobUniprime, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      {"sisprime_cnab400", cobBancoSisprime, 2, 5, "I",
       "Linha 2 do arquivo de retorno: CNPJ/CPF do beneficiário \"1I222333000181\": CNPJ inválido."},
      // Sicoob's portfolio of no number was refused without its line
      {"sicoob_cnab400", cobBancoSicoob, 2, 108, "Q",
       "Linha 2 do arquivo de retorno: carteira \" Q\" nas posições 107 a 108 não é um número."},
      {"sicoob_cnab240", cobBancoSicoob, 3, 58, "Q",
       "Linha 3 do arquivo de retorno: carteira \"Q\" nas posições 58 a 58 não é um número."},
      // Sicoob's payer's kind of document of no number dropped the payer's document
      {"sicoob_cnab240", cobBancoSicoob, 3, 133, "Q",
       "Linha 3 do arquivo de retorno: tipo de inscrição do pagador \"Q\" nas posições 133 a 133 não é um número."},
      // Santander's occurrence of no number left the title under no occurrence
      {"santander_cnab240", cobSantander, 3, 16, "0X",
       "Linha 3 do arquivo de retorno: ocorrência \"0X\" nas posições 16 a 17 não é um número."},
  };
  for (const auto& c : casos) {
    std::vector<std::string> linhas =
        LinhasDoRetorno(ReadFileBytes(PastaDosRetornos() / (std::string(c.arquivo) + ".ret")));
    ASSERT_LT(static_cast<std::size_t>(c.linha - 1), linhas.size()) << c.arquivo;
    linhas[c.linha - 1].replace(static_cast<std::size_t>(c.posicao - 1), std::string(c.texto).size(), c.texto);
    std::string bytes;
    for (const std::string& l : linhas) bytes += l + "\r\n";
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(c.banco);
    boleto.LeCedenteRetorno = true;
    EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(&bytes); }), c.mensagem) << c.arquivo;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << c.arquivo;
  }
}

// The line named is the one being read, not the first that holds the refused text or equals it:
// a short nosso número also stands in the header, and a segment before the first title (which the
// reader passes by) can be the same line as a later one.
TEST(RetornoComCampoIlegivel, NamesTheLineBeingReadNotAnEarlierOneLikeIt) {
  RegistrarBancos();
  const std::vector<std::string> original =
      LinhasDoRetorno(ReadFileBytes(PastaDosRetornos() / "moneyplus_cnab240.ret"));
  ASSERT_EQ(original.size(), 6u);
  const auto trocar = [](std::string linha, int posicao, const std::string& texto) {
    return linha.replace(static_cast<std::size_t>(posicao - 1), texto.size(), texto);
  };
  // the nosso número of the title, with a letter, is also the start of the beneficiary's name
  std::vector<std::string> nome_igual = original;
  nome_igual[0] = trocar(nome_igual[0], 73, "0000000O016");
  nome_igual[2] = trocar(nome_igual[2], 46, "0000000O016");
  // the segment U with a letter in its amount also stands, equal, before the first segment T
  const std::string u_ilegivel = trocar(original[3], 78, "00000000000O050");
  std::vector<std::string> linha_igual = original;
  linha_igual[3] = u_ilegivel;
  linha_igual.insert(linha_igual.begin() + 2, u_ilegivel);
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"the text in the header", nome_igual,
       "Linha 3 do arquivo de retorno: nosso número \"0000000O016\" não é um número."},
      {"an equal line before it", linha_igual,
       "Linha 5 do arquivo de retorno: valor \"00000000000O050\" nas posições 78 a 92 não é um número."},
  };
  for (const auto& c : casos) {
    std::string bytes;
    for (const std::string& l : c.linhas) bytes += l + "\r\n";
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(cobMoneyPlus);
    boleto.LeCedenteRetorno = true;
    EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(&bytes); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << c.caso;
  }
}

// A CNAB 240 detail of a segment the reader does not read was read as the title's segment U (its
// fields as the payment's amounts and dates): where the bank's layout reads every other segment
// so, it is refused naming the line; where the layout ignores other segments, it is skipped.
TEST(RetornoComSegmentoDesconhecido, IsRefusedNamingTheLineWhereTheLayoutReadsItAsAU) {
  RegistrarBancos();
  const auto com_segmento = [](const char* arquivo, int linha, char letra) {
    std::vector<std::string> linhas =
        LinhasDoRetorno(ReadFileBytes(PastaDosRetornos() / (std::string(arquivo) + ".ret")));
    linhas[static_cast<std::size_t>(linha - 1)][13] = letra;
    std::string bytes;
    for (const std::string& l : linhas) bytes += l + "\r\n";
    return bytes;
  };
  const struct {
    const char* arquivo;
    TOrvoTipoCobranca banco;
    int linha;
    char letra;
    const char* mensagem;
  } casos[] = {
      {"ailos_cnab240", cobBancoAilos, 4, 'V',
       "Linha 4 do arquivo de retorno: segmento \"V\" na posição 14 não é T nem U."},
      {"ailos_cnab240", cobBancoAilos, 6, ' ',
       "Linha 6 do arquivo de retorno: segmento \" \" na posição 14 não é T nem U."},
      {"sulcredi_cnab240", cobBancoSulcredi, 4, 'W',
       "Linha 4 do arquivo de retorno: segmento \"W\" na posição 14 não é T nem U."},
      {"uniprime_cnab240", cobUniprime, 6, 'X',
       "Linha 6 do arquivo de retorno: segmento \"X\" na posição 14 não é T nem U."},
      // the shared reader of the banks without one of their own
      {"moneyplus_cnab240", cobMoneyPlus, 4, 'A',
       "Linha 4 do arquivo de retorno: segmento \"A\" na posição 14 não é T nem U."},
      // Banrisul reads the line after each T as its U
      {"banrisul_cnab240", cobBanrisul, 4, 'Y',
       "Linha 4 do arquivo de retorno: segmento \"Y\" na posição 14 não é o segmento U do título da linha 3."},
      {"banrisul_cnab240", cobBanrisul, 7, 'T',
       "Linha 7 do arquivo de retorno: segmento \"T\" na posição 14 não é o segmento U do título da linha 6."},
  };
  for (const auto& c : casos) {
    const std::string bytes = com_segmento(c.arquivo, c.linha, c.letra);
    TOrvoBoleto boleto;
    boleto.Banco().SetTipoCobranca(c.banco);
    boleto.LeCedenteRetorno = true;
    EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(&bytes); }), c.mensagem) << c.arquivo << " " << c.linha;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << c.arquivo << " " << c.linha;
  }
  // A segment Y after a title's U (the return's optional PIX segment) is skipped: the same titles
  // as the file without it.
  for (const auto& [arquivo, banco] :
       {std::pair{"ailos_cnab240", cobBancoAilos}, std::pair{"sulcredi_cnab240", cobBancoSulcredi},
        std::pair{"uniprime_cnab240", cobUniprime}, std::pair{"moneyplus_cnab240", cobMoneyPlus}}) {
    const std::string sem_y = ReadFileBytes(PastaDosRetornos() / (std::string(arquivo) + ".ret"));
    std::vector<std::string> linhas = LinhasDoRetorno(sem_y);
    std::string segmento_y = linhas[3];
    segmento_y[13] = 'Y';
    linhas.insert(linhas.begin() + 4, segmento_y);
    std::string com_y;
    for (const std::string& l : linhas) com_y += l + "\r\n";
    TOrvoBoleto antes, depois;
    for (TOrvoBoleto* b : {&antes, &depois}) {
      b->Banco().SetTipoCobranca(banco);
      b->LeCedenteRetorno = true;
    }
    antes.LerRetorno(&sem_y);
    EXPECT_EQ(ExceptionMessage([&] { depois.LerRetorno(&com_y); }), "") << arquivo;
    ASSERT_EQ(depois.ListadeBoletos().Count(), antes.ListadeBoletos().Count()) << arquivo;
    for (int i = 0; i < antes.ListadeBoletos().Count(); ++i)
      EXPECT_EQ(depois.ListadeBoletos().GetObject(i)->ValorRecebido, antes.ListadeBoletos().GetObject(i)->ValorRecebido)
          << arquivo << " " << i;
  }
  // CrediSIS's layout skips the segments it does not read, but not a title's U: a title whose U is
  // another segment is refused, not read as paid nothing
  const std::string bytes = com_segmento("credisis_cnab240", 4, 'Y');
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(cobCrediSIS);
  boleto.LeCedenteRetorno = true;
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(&bytes); }),
            "Linha 4 do arquivo de retorno: segmento \"Y\" na posição 14 não é o segmento U do título da linha 3.");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

// A title of a CNAB 240 return whose segment T has no U after it (the U left out: the next line is
// another title's T, a Y or the lot's trailer), or that has two, was read as paid nothing or with
// the second U's amounts, and a U with no T before it in its lot was skipped with its amounts:
// every CNAB 240 reader refuses the file naming the line, and keeps nothing.
class RetornosDosBancos240 : public RetornosDosBancos {};

std::vector<RetornoDoBanco> RetornosCnab240() {
  std::vector<RetornoDoBanco> lista;
  for (const RetornoDoBanco& r : kRetornosDosBancos)
    if (std::string(r.arquivo).ends_with("_cnab240")) lista.push_back(r);
  return lista;
}

TEST_P(RetornosDosBancos240, ATitleWithoutItsUOrWithTwoIsRefusedNamingTheLine) {
  const std::vector<std::string> linhas = LinhasDoRetorno(Original());
  const auto segmento = [](const std::string& l) { return l[7] == '3' ? l[13] : '\0'; };
  std::vector<std::size_t> ts;
  for (std::size_t i = 0; i < linhas.size(); ++i)
    if (segmento(linhas[i]) == 'T') ts.push_back(i);
  ASSERT_FALSE(ts.empty());
  const auto juntar = [](const std::vector<std::string>& ls) {
    std::string bytes;
    for (const std::string& l : ls) bytes += l + "\r\n";
    return bytes;
  };
  // The file without the U of the title at `t` (a 0-based index): the line after the T is named.
  const auto sem_u = [&](std::size_t t) {
    std::vector<std::string> ls = linhas;
    EXPECT_EQ(segmento(ls[t + 1]), 'U') << "the file's own title has its U";
    ls.erase(ls.begin() + static_cast<std::ptrdiff_t>(t + 1));
    const std::string& depois = ls[t + 1];
    const std::string o_que = segmento(depois) ? "segmento \"" + depois.substr(13, 1) + "\" na posição 14"
                                               : "tipo de registro \"" + depois.substr(7, 1) + "\" na posição 8";
    return std::pair{juntar(ls), "Linha " + std::to_string(t + 2) + " do arquivo de retorno: " + o_que +
                                     " não é o segmento U do título da linha " + std::to_string(t + 1) + "."};
  };
  std::vector<std::string> dois_u = linhas;
  std::string outro_u = linhas[ts[0] + 1];
  outro_u.replace(77, 15, "000000000099999");
  dois_u.insert(dois_u.begin() + static_cast<std::ptrdiff_t>(ts[0] + 2), outro_u);
  // A U of no title at `i`: the file's message for it.
  const auto orfao = [](std::size_t i) {
    return "Linha " + std::to_string(i + 1) +
           " do arquivo de retorno: segmento \"U\" na posição 14 não tem antes dele o segmento T do seu título.";
  };
  // the first title's U also before its T (the lot opens with a U)
  std::vector<std::string> u_antes = linhas;
  u_antes.insert(u_antes.begin() + static_cast<std::ptrdiff_t>(ts[0]), linhas[ts[0] + 1]);
  std::vector<std::pair<std::string, std::string>> casos = {
      sem_u(ts.front()),
      sem_u(ts.back()),
      {juntar(dois_u), "Linha " + std::to_string(ts[0] + 3) +
                           " do arquivo de retorno: segmento \"U\" na posição 14 é um segundo segmento U do título da "
                           "linha " + std::to_string(ts[0] + 1) + "."},
      {juntar(u_antes), orfao(ts[0])},
  };
  // A U that opens another lot, after a lot whose last title had its own: the first lot's title is
  // not its title.
  const auto tipo = [&](char t) {
    return std::find_if(linhas.begin(), linhas.end(), [t](const std::string& l) { return l[7] == t; });
  };
  if (tipo('1') != linhas.end() && tipo('5') != linhas.end()) {
    std::vector<std::string> outro_lote = linhas;
    const std::vector<std::string> abertura = {*tipo('5'), *tipo('1'), linhas[ts[0] + 1]};
    outro_lote.insert(outro_lote.begin() + static_cast<std::ptrdiff_t>(ts[0] + 2), abertura.begin(), abertura.end());
    casos.push_back({juntar(outro_lote), orfao(ts[0] + 4)});
  }
  for (const auto& [bytes, mensagem] : casos) {
    boleto.CriarTituloNaLista();  // what an earlier reading left
    EXPECT_EQ(Ler(bytes), mensagem);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << mensagem;
  }
}

// A blank line between a title's segment T and its U (an editor's, a transfer's) leaves the U the
// title's: every reader reads the same titles as without it (Banrisul took the blank line for the U
// and refused the file).
TEST_P(RetornosDosBancos240, ABlankLineBetweenATitlesTAndUReadsAsWithoutIt) {
  std::vector<std::string> linhas = LinhasDoRetorno(Original());
  const auto t = std::find_if(linhas.begin(), linhas.end(), [](const std::string& l) { return l[7] == '3' && l[13] == 'T'; });
  ASSERT_NE(t, linhas.end());
  linhas.insert(t + 1, "");
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  TOrvoBoleto sem;
  sem.Banco().SetTipoCobranca(GetParam().banco);
  sem.LeCedenteRetorno = true;
  const std::string original = Original();
  sem.LerRetorno(&original);
  ASSERT_EQ(Ler(bytes), "");
  ASSERT_EQ(boleto.ListadeBoletos().Count(), sem.ListadeBoletos().Count());
  for (int i = 0; i < sem.ListadeBoletos().Count(); ++i) {
    TOrvoTitulo& a = *sem.ListadeBoletos().GetObject(i);
    TOrvoTitulo& b = *boleto.ListadeBoletos().GetObject(i);
    EXPECT_EQ(b.NossoNumero(), a.NossoNumero()) << i;
    EXPECT_EQ(b.ValorRecebido, a.ValorRecebido) << i;
    EXPECT_EQ(b.ValorPago, a.ValorPago) << i;
    EXPECT_EQ(b.DataOcorrencia, a.DataOcorrencia) << i;
  }
}

// A beneficiary's document field the bank leaves zero-filled or blank gives no document: the
// beneficiary keeps its own and the file is read.
TEST(RetornoSemDocumentoDoBeneficiario, KeepsTheBeneficiarysOwn) {
  RegistrarBancos();
  for (const auto& [arquivo, banco] : {std::pair{"alfa_cnab400", cobBancoAlfa}, std::pair{"safra_cnab400", cobBancoSafra},
                                        std::pair{"c6_cnab400", cobBancoC6}, std::pair{"uniprime_cnab400", cobUniprime}}) {
    for (const char preenchimento : {'0', ' '}) {
      std::vector<std::string> linhas =
          LinhasDoRetorno(ReadFileBytes(PastaDosRetornos() / (std::string(arquivo) + ".ret")));
      linhas[1].replace(3, 14, std::string(14, preenchimento));
      std::string bytes;
      for (const std::string& l : linhas) bytes += l + "\r\n";
      TOrvoBoleto boleto;
      boleto.Banco().SetTipoCobranca(banco);
      boleto.Cedente().SetCNPJCPF("11222333000181");
      boleto.LeCedenteRetorno = true;
      EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(&bytes); }), "") << arquivo;
      EXPECT_EQ(boleto.Cedente().CNPJCPF(), "11.222.333/0001-81") << arquivo;
      EXPECT_EQ(boleto.ListadeBoletos().Count(), 2) << arquivo;
    }
  }
}

// A line whose record type is no digit was skipped as no detail, and its payment with it.
TEST_P(RetornosDosBancos, ALineOfNoRecordTypeIsRefusedNamingTheLine) {
  std::vector<std::string> linhas = LinhasDoRetorno(Original());
  const std::size_t posicao = linhas[0].size() == 240 ? 8 : 1;
  linhas[1][posicao - 1] = 'I';
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  boleto.CriarTituloNaLista();
  EXPECT_EQ(Ler(bytes), "Linha 2 do arquivo de retorno: tipo de registro \"I\" na posição " + std::to_string(posicao) +
                            " não é um número.");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bancos, RetornosDosBancos, ::testing::ValuesIn(kRetornosDosBancos),
                         [](const auto& info) { return std::string(info.param.arquivo); });
INSTANTIATE_TEST_SUITE_P(Bancos, RetornosDosBancos240, ::testing::ValuesIn(RetornosCnab240()),
                         [](const auto& info) { return std::string(info.param.arquivo); });

// A stored download of Bradesco that stopped in the middle of its second detail: two payments
// in the file, one of them cut, and no trailer.
TEST(RetornoCortado, StoredDownloadIsRefusedNamingTheLine) {
  RegistrarBancos();
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(cobBradesco);
  boleto.LeCedenteRetorno = true;
  boleto.NomeArqRetorno = (PastaDosRetornos() / "bradesco_cnab400_cortado.ret").string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(); }),
            "Linha 3 do arquivo de retorno com 213 caracteres, esperados 400.");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

}  // namespace
}  // namespace orvo::boleto
