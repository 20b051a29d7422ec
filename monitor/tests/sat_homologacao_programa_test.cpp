// The CF-e SAT road as a new user walks it with the README: the local homologation service (the
// program of `make sefaz-teste`) prepares its SAT device and prints the monitor's settings for it;
// the monitor program sells the README's sale through that device, reprints nothing by hand,
// cancels the last sale and is refused a second cancellation. And the device's refusals, each
// answered with its code.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/string_list.h"
#include "sat/sat.h"
#include "tests/support/sat_stub/aparelho_sat.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::CommandExchange;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

// Whether the 44 digits end with the check digit of the other 43 (modulo 11).
bool DigitoConfere(const std::string& chave) {
  if (!std::regex_match(chave, std::regex("\\d{44}"))) return false;
  int soma = 0, peso = 2;
  for (int i = 42; i >= 0; --i) {
    soma += (chave[static_cast<size_t>(i)] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return chave[43] - '0' == (resto < 2 ? 0 : 11 - resto);
}

// The device's signature of the CF-e (or its cancellation) checked by xmlsec1 trusting the test CA
// alone, and by the program's own check; empty when both pass.
std::string ConferirAssinatura(const fs::path& arquivo) {
  const auto xmlsec = RunCommand("xmlsec1 --verify --id-attr:Id infCFe --trusted-pem " + (TestPkiDir() / "ca.pem").string() +
                                     " " + arquivo.string(),
                                 true);
  if (xmlsec.status != 0) return "xmlsec1: " + xmlsec.output;
  orvo::dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(orvo::dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(orvo::dfe::xsLibXml2);
  std::string erro;
  if (!ssl.VerificarAssinatura(ReadFileBytes(arquivo), erro, "infCFe")) return "own check: " + erro;
  return "";
}

class SATHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ajustes = servico.Iniciar();
    ASSERT_FALSE(ajustes.empty());
    for (const auto& [secao, chave, valor] : ajustes) monitor.Set(secao, chave, valor);
    // As the README says for a machine without a printer: the receipt as a PDF preview.
    monitor.Set("DANFE", "MostraPreview", "1");
    monitor.SetEnvironment("TZ", "America/Sao_Paulo");
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    servico.Parar();
  }
  void Iniciar() { ASSERT_TRUE(monitor.Start()) << monitor.Output(); }
  // Started again (or for the first time) on the settings as they are now.
  void Reiniciar() {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    Iniciar();
  }
  std::string Ajuste(const std::string& secao, const std::string& chave) const {
    for (const auto& [s, c, v] : ajustes)
      if (s == secao && c == chave) return v;
    return "";
  }
  // The README's sale form written into the program folder, changed by `trocas` (pattern,
  // replacement), then sold.
  CommandExchange Vender(const std::vector<std::pair<std::string, std::string>>& trocas = {}) {
    std::string venda = FormularioDoLeiame("venda-sat.ini");
    for (const auto& [padrao, troca] : trocas) venda = std::regex_replace(venda, std::regex(padrao), troca);
    WriteFileBytes(monitor / "venda-sat.ini", venda);
    return monitor.Command("SAT.CriarEnviar(venda-sat.ini)");
  }
  // The sale's CF-e as the monitor saved it.
  fs::path CFeSalvo(const std::string& chave) const { return Procurar(monitor.Folder(), "AD" + chave + ".xml"); }
  // The code and reason the device logged for its last operation ("07007|1420").
  std::string UltimoCodigoDoAparelho() const {
    const std::string log = ReadFileBytes(servico.AparelhoSAT() / orvo::testing::sat_teste::kLogDoAparelho);
    const std::regex codigo(": (\\d{5}\\|\\d{4})");
    std::string ultimo;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), codigo); it != std::sregex_iterator(); ++it)
      ultimo = (*it)[1].str();
    return ultimo;
  }

  ServicoDeHomologacao servico;
  std::vector<std::tuple<std::string, std::string, std::string>> ajustes;
  MonitorProgram monitor;
};

// The README's example: the sale accepted with the device's numbering and signature, its receipt
// with readable codes, the next sale one number higher, the last sale cancelled, a second
// cancellation refused; the device's status and log as the SAT component reads them.
TEST_F(SATHomologacaoPrograma, TheReadmeSaleIsSoldPrintedAndCancelledOnce) {
  Iniciar();
  EXPECT_EQ(Texto(monitor.Command("SAT.aberto").Answer), "OK CFe");

  const CommandExchange venda = Vender();
  const std::string resposta = Texto(venda.Answer);
  EXPECT_EQ(Valor(resposta, "Sucesso"), "1") << resposta;
  EXPECT_EQ(Valor(resposta, "Codigo"), "6000") << resposta;
  const std::string chave = Valor(resposta, "ChaveCFe");
  ASSERT_TRUE(DigitoConfere(chave)) << resposta;
  EXPECT_EQ(chave.substr(0, 2), "35");
  EXPECT_EQ(chave.substr(6, 14), "11222333000181") << "the issuer the device was activated for";
  EXPECT_EQ(chave.substr(20, 2), "59");
  EXPECT_EQ(chave.substr(22, 9), "900000001") << "the device's serial number";
  const int numero = std::stoi(Valor(resposta, "NumeroCFe"));
  EXPECT_EQ(numero, 1) << "a new device's first CF-e, as the README shows";
  EXPECT_EQ(chave.substr(31, 6), std::string(6 - std::to_string(numero).size(), '0') + std::to_string(numero));

  const fs::path cfe = CFeSalvo(chave);
  ASSERT_FALSE(cfe.empty()) << "the returned CF-e saved";
  EXPECT_EQ(ConferirAssinatura(cfe), "");
  const std::string xml = ReadFileBytes(cfe);
  for (const char* trecho : {"<vProd>30.00</vProd>", "<vItem>5.50</vItem>", "<vCFe>35.50</vCFe>",
                             "<vTroco>14.50</vTroco>", "<tpAmb>2</tpAmb>", "<xNome>EMPRESA DE TESTE LTDA</xNome>"})
    EXPECT_NE(xml.find(trecho), std::string::npos) << trecho << "\n" << xml;

  // The receipt as a preview PDF: the items, the key's barcodes and the QR code readable.
  ASSERT_EQ(venda.Previews.size(), 1u);
  const std::string texto = TextoDoPdf(venda.Previews[0].Pdf);
  for (const char* trecho : {"CAFE TORRADO", "ACUCAR CRISTAL", "35,50", "14,50", "N° Série SAT 900.000.001"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
  const std::string codigos = CodigosDoPdf(venda.Previews[0].Pdf);
  EXPECT_NE(codigos.find("QR-Code:" + chave + "|"), std::string::npos) << codigos;
  EXPECT_NE(codigos.find("CODE-128:" + chave.substr(0, 22)), std::string::npos) << codigos;
  EXPECT_NE(codigos.find("CODE-128:" + chave.substr(22)), std::string::npos) << codigos;

  const std::string segunda = Texto(Vender().Answer);
  EXPECT_EQ(Valor(segunda, "Codigo"), "6000") << segunda;
  EXPECT_EQ(Valor(segunda, "NumeroCFe"), std::to_string(numero + 1));
  const std::string chave2 = Valor(segunda, "ChaveCFe");
  ASSERT_TRUE(DigitoConfere(chave2)) << segunda;

  // The last sale cancelled: the cancellation's own key (the next number), signed, printed.
  const fs::path cfe2 = CFeSalvo(chave2);
  ASSERT_FALSE(cfe2.empty());
  const CommandExchange cancelamento = monitor.Command("SAT.cancelar(" + cfe2.string() + ")");
  const std::string resposta_canc = Texto(cancelamento.Answer);
  ASSERT_TRUE(resposta_canc.starts_with("OK CFe: ")) << resposta_canc;
  const std::string chave_canc = resposta_canc.substr(8, 44);
  EXPECT_TRUE(DigitoConfere(chave_canc)) << resposta_canc;
  EXPECT_EQ(chave_canc.substr(31, 6).find(std::to_string(numero + 2)), 6 - std::to_string(numero + 2).size());
  EXPECT_EQ(UltimoCodigoDoAparelho(), "07000|0000");
  const fs::path xml_canc = CFeSalvo(chave_canc).empty() ? Procurar(monitor.Folder(), "ADC" + chave_canc + ".xml")
                                                          : CFeSalvo(chave_canc);
  ASSERT_FALSE(xml_canc.empty()) << "the cancellation saved";
  EXPECT_EQ(ConferirAssinatura(xml_canc), "");
  EXPECT_NE(ReadFileBytes(xml_canc).find("chCanc=\"CFe" + chave2 + "\""), std::string::npos);
  ASSERT_EQ(cancelamento.Previews.size(), 1u);
  EXPECT_NE(CodigosDoPdf(cancelamento.Previews[0].Pdf).find("QR-Code:" + chave_canc + "|"), std::string::npos);

  // Once only.
  const std::string de_novo = Texto(monitor.Command("SAT.cancelar(" + cfe2.string() + ")").Answer);
  EXPECT_TRUE(de_novo.starts_with("Erro: ")) << de_novo;
  EXPECT_EQ(UltimoCodigoDoAparelho(), "07007|1420") << "already cancelled";

  // The device's status and log, read by the SAT component with the settings the service printed.
  orvo::sat::TOrvoSAT sat;
  sat.SetModelo(orvo::sat::TOrvoSATModelo::satDinamico_cdecl);
  sat.SetNomeDLL(Ajuste("SAT", "NomeDLL"));
  std::string codigo = Ajuste("SAT", "CodAtivacao");
  sat.OnGetcodigoDeAtivacao = [&codigo](std::string& c) { c = codigo; };
  sat.Inicializar();
  sat.ConsultarStatusOperacional();
  EXPECT_EQ(sat.Resposta().codigoDeRetorno, 10000);
  EXPECT_EQ(sat.Status().NSERIE, "900000001");
  EXPECT_EQ(sat.Status().ULTIMO_CFe, "CFe" + chave_canc);
  EXPECT_EQ(sat.Status().LISTA_INICIAL, "CFe" + chave);
  orvo::rtl::TStringList log;
  sat.ExtrairLogs(log);
  EXPECT_NE(log.Text().find("CF-e emitido: CFe" + chave), std::string::npos) << log.Text();
  EXPECT_EQ(log.Text().find(codigo), std::string::npos) << "the activation code never logged";
  codigo = "00000000";
  sat.ConsultarStatusOperacional();
  EXPECT_EQ(sat.Resposta().codigoDeRetorno, 10001);
  sat.DesInicializar();
}

// Each refusal with the device's code, and no number spent on it.
TEST_F(SATHomologacaoPrograma, TheDeviceRefusesWithItsCodes) {
  struct Caso {
    const char* nome;
    std::vector<std::tuple<std::string, std::string, std::string>> ajustes;
    std::vector<std::pair<std::string, std::string>> trocas;
    const char* codigo;
  };
  const std::vector<Caso> casos = {
      {"wrong activation code", {{"SAT", "CodAtivacao", "87654321"}}, {}, "6001"},
      {"another application's signature", {{"SAT", "Assinatura", std::string(344, 'A')}}, {}, "6004"},
      {"another software house", {{"SAT", "CnpjSw", "11222333000181"}}, {}, "6004"},
      {"another issuer", {}, {{"CNPJ=11222333000181", "CNPJ=33000167000101"}}, "6010"},
      {"another state registration", {}, {{"IE=110042490114", "IE=111111111111"}}, "6010"},
      {"payments short of the total", {}, {{"vMP=50,00", "vMP=10,00"}}, "6010"},
      {"an ICMS group of another regime", {}, {{"RegTrib=1", "RegTrib=3"}}, "6010"},
  };
  Iniciar();
  for (const Caso& c : casos) {
    for (const auto& [secao, chave, valor] : c.ajustes) monitor.Set(secao, chave, valor);
    Reiniciar();
    const std::string resposta = Texto(Vender(c.trocas).Answer);
    EXPECT_EQ(Valor(resposta, "Sucesso"), "0") << c.nome << "\n" << resposta;
    EXPECT_EQ(Valor(resposta, "Codigo"), c.codigo) << c.nome << "\n" << resposta;
    for (const auto& [secao, chave, valor] : c.ajustes) monitor.Set(secao, chave, Ajuste(secao, chave));
  }
  Reiniciar();

  // No number was spent on a refusal.
  const std::string primeira = Texto(Vender().Answer);
  ASSERT_EQ(Valor(primeira, "NumeroCFe"), "1") << primeira;
  const std::string segunda = Texto(Vender().Answer);
  ASSERT_EQ(Valor(segunda, "NumeroCFe"), "2") << segunda;

  // A sale that is not the last one.
  const fs::path anterior = CFeSalvo(Valor(primeira, "ChaveCFe"));
  ASSERT_FALSE(anterior.empty());
  EXPECT_TRUE(Texto(monitor.Command("SAT.cancelar(" + anterior.string() + ")").Answer).starts_with("Erro: "));
  EXPECT_EQ(UltimoCodigoDoAparelho(), "07002|1412");

  // The last one with a wrong activation code.
  const fs::path ultima = CFeSalvo(Valor(segunda, "ChaveCFe"));
  ASSERT_FALSE(ultima.empty());
  monitor.Set("SAT", "CodAtivacao", "87654321");
  Reiniciar();
  EXPECT_TRUE(Texto(monitor.Command("SAT.cancelar(" + ultima.string() + ")").Answer).starts_with("Erro: "));
  EXPECT_EQ(UltimoCodigoDoAparelho(), "07001|0000");

  // The last one past its 30 minutes, on the device's clock; the numbering goes on after the
  // monitor's restart.
  monitor.Set("SAT", "CodAtivacao", Ajuste("SAT", "CodAtivacao"));
  monitor.SetEnvironment(orvo::testing::sat_teste::kVariavelAdiantamento, std::to_string(31 * 60));
  Reiniciar();
  EXPECT_TRUE(Texto(monitor.Command("SAT.cancelar(" + ultima.string() + ")").Answer).starts_with("Erro: "));
  EXPECT_EQ(UltimoCodigoDoAparelho(), "07007|1419");
  EXPECT_EQ(Valor(Texto(Vender().Answer), "NumeroCFe"), "3");
}

// The activation code the service printed, in clear as an older file holds it, is read; the next
// save of the settings keeps it scrambled behind its mark, never in clear; and the device still
// takes the code the monitor reads back after a restart.
TEST_F(SATHomologacaoPrograma, TheActivationCodeIsKeptScrambledAndStillReachesTheDevice) {
  const std::string codigo = Ajuste("SAT", "CodAtivacao");
  ASSERT_FALSE(codigo.empty());
  Iniciar();
  EXPECT_EQ(monitor.Command("NFE.SetAmbiente(2)").Answer, "OK: \r\n");
  EXPECT_EQ(monitor.Stop(), "");
  const std::string arquivo = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  EXPECT_EQ(arquivo.find("CodAtivacao=" + codigo), std::string::npos) << arquivo;
  EXPECT_NE(arquivo.find("CodAtivacao=crypt:"), std::string::npos) << arquivo;

  Iniciar();
  const std::string venda = Texto(Vender().Answer);
  EXPECT_EQ(Valor(venda, "Codigo"), "6000") << venda;
  EXPECT_EQ(Valor(venda, "NumeroCFe"), "1") << venda;
}

// A sale file given by its full path inside the program folder is sold; one that is missing,
// empty, outside the folder or holds a number or a code that is none is refused with an error naming it
// before the device is called (no number spent), and the next command is answered.
TEST_F(SATHomologacaoPrograma, ASaleFileThatCannotBeReadIsRefusedBeforeTheDevice) {
  Iniciar();
  const std::string venda = FormularioDoLeiame("venda-sat.ini");
  fs::create_directories(monitor / "vendas");
  WriteFileBytes(monitor / "vendas" / "inteira.ini", venda);
  const std::string completa = Texto(monitor.Command("SAT.CriarEnviar(" + (monitor / "vendas" / "inteira.ini").string() + ")").Answer);
  ASSERT_EQ(Valor(completa, "Codigo"), "6000") << "the full path of a file in the folder: " << completa;
  EXPECT_EQ(Valor(completa, "NumeroCFe"), "1");
  const std::string codigo_antes = UltimoCodigoDoAparelho();

  orvo::testing::TempDir fora;
  WriteFileBytes(fora / "venda.ini", venda);
  WriteFileBytes(monitor / "vazia.ini", "");
  WriteFileBytes(monitor / "letras.ini", std::regex_replace(venda, std::regex("qCom=2"), "qCom=2x"));
  WriteFileBytes(monitor / "pagamento.ini", std::regex_replace(venda, std::regex("vMP=50,00"), "vMP=50,0O"));
  WriteFileBytes(monitor / "csosn.ini", std::regex_replace(venda, std::regex("CSOSN=102\r?\n\\[prod003"), "CSOSN=10\n[prod003"));
  struct Caso {
    std::string parametro;
    std::string erro;
  };
  const std::vector<Caso> casos = {
      {"nao-existe.ini", "ERRO: Arquivo de venda não encontrado: nao-existe.ini"},
      {(fora / "venda.ini").string(), "ERRO: Arquivo de venda fora da pasta do programa"},
      {"../venda.ini", "ERRO: Arquivo de venda fora da pasta do programa"},
      {"vazia.ini", "ERRO: Arquivo de venda vazio ou sem seções: vazia.ini"},
      {"letras.ini", "ERRO: [prod001] qCom=\"2x\": não é um número"},
      {"pagamento.ini", "ERRO: [Pagto001] vMP=\"50,0O\": não é um número"},
      {"csosn.ini", "ERRO: [prod002] CSOSN=\"10\": não é um CSOSN"},
      {"", "ERRO: Arquivo de venda não informado"},
  };
  for (const Caso& c : casos) {
    const std::string resposta = Texto(monitor.Command("SAT.CriarEnviar(" + c.parametro + ")").Answer);
    EXPECT_TRUE(resposta.starts_with(c.erro)) << c.parametro << "\n" << resposta;
    EXPECT_EQ(UltimoCodigoDoAparelho(), codigo_antes) << c.parametro << ": the device was not called";
    EXPECT_EQ(Texto(monitor.Command("SAT.aberto").Answer), "OK CFe") << "answered after " << c.parametro;
  }
  // No number was spent on a refusal.
  EXPECT_EQ(Valor(Texto(Vender().Answer), "NumeroCFe"), "2");
}

// The values the device computes from the sale, as its CF-e carries them.
TEST_F(SATHomologacaoPrograma, TheDeviceComputesTheSaleValues) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> trocas;
    std::vector<std::string> trechos;
  };
  const std::vector<Caso> casos = {
      {"the subtotal's discount shared by the items' values, the last taking the rest",
       {{"\\[Pagto001\\]", "[tot]\r\nvDescSubtot=1,00\r\n[Pagto001]"}},
       {"<vItem>30.00</vItem><vRatDesc>0.84</vRatDesc>", "<vItem>5.50</vItem><vRatDesc>0.16</vRatDesc>",
        "<vCFe>34.50</vCFe>", "<vDescSubtot>1.00</vDescSubtot>", "<vTroco>15.50</vTroco>"}},
      {"ICMS at the item's rate under the Simples Nacional",
       {{"CSOSN=102\r\n\\[prod002", "CSOSN=900\r\nPIcms=18\r\n[prod002"}},
       {"<pICMS>18.00</pICMS><vICMS>5.40</vICMS>", "<ICMSTot><vICMS>5.40</vICMS><vProd>35.50</vProd>"}},
      {"PIS and COFINS at their rates on their bases",
       {{"CSOSN=102\r\n\\[prod002",
         "CSOSN=102\r\nCST_PIS=01\r\nvPIS_BC=30,00\r\nvPIS_P=0,02\r\nCST_COF=01\r\nvCOFINS_BC=30,00\r\n"
         "vCOFINS_P=0,05\r\n[prod002"}},
       {"<vPIS>0.60</vPIS></PISAliq>", "<vCOFINS>1.50</vCOFINS></COFINSAliq>", "<vPIS>0.60</vPIS><vCOFINS>1.50</vCOFINS>"}},
      {"a value rounded half up on its exact decimals (1.5 x 0.35 = 0.525)",
       {{"qCom=2", "qCom=1,5"}, {"vUnCom=15,00", "vUnCom=0,35"}},
       {"<qCom>1.5000</qCom><vUnCom>0.35</vUnCom><vProd>0.53</vProd>", "<vCFe>6.03</vCFe>"}},
  };
  Iniciar();
  for (const Caso& c : casos) {
    const std::string resposta = Texto(Vender(c.trocas).Answer);
    ASSERT_EQ(Valor(resposta, "Codigo"), "6000") << c.nome << "\n" << resposta;
    const fs::path cfe = CFeSalvo(Valor(resposta, "ChaveCFe"));
    ASSERT_FALSE(cfe.empty()) << c.nome;
    const std::string xml = ReadFileBytes(cfe);
    for (const std::string& trecho : c.trechos) EXPECT_NE(xml.find(trecho), std::string::npos) << c.nome << ": " << trecho << "\n" << xml;
    EXPECT_EQ(ConferirAssinatura(cfe), "") << c.nome;
  }
}

// The device's own operations, through the SAT component as a program calls them: a new
// activation code and a new association take effect, each refused when out of form; what the
// device does not do is never answered as done.
TEST(AparelhoSATDeTeste, ANewCodeAndAssociationTakeEffectAndNothingIsFaked) {
  orvo::testing::TempDir pasta;
  const orvo::testing::AparelhoSATDeTeste aparelho =
      orvo::testing::PrepararAparelhoSAT((pasta / "sat").string(), TestPkiDir().string(), "12345678");
  orvo::sat::TOrvoSAT sat;
  sat.SetModelo(orvo::sat::TOrvoSATModelo::satDinamico_cdecl);
  sat.SetNomeDLL(aparelho.Biblioteca);
  std::string codigo = aparelho.CodigoDeAtivacao;
  sat.OnGetcodigoDeAtivacao = [&codigo](std::string& c) { c = codigo; };
  sat.ConfigArquivos().PastaPrograma = pasta.path().string();
  sat.Inicializar();
  // A sale of one item signed as `assinatura` for the software house `cnpj_sw`.
  const auto vender = [&sat](const std::string& cnpj_sw, const std::string& assinatura) {
    sat.EnviarDadosVenda("<CFe><infCFe versaoDadosEnt=\"0.08\"><ide><CNPJ>" + cnpj_sw + "</CNPJ><signAC>" + assinatura +
                         "</signAC><numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ><IE>110042490114"
                         "</IE><indRatISSQN>N</indRatISSQN></emit><dest/><det nItem=\"1\"><prod><cProd>1</cProd><xProd>"
                         "CAFE</xProd><NCM>09012100</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>"
                         "2.00</vUnCom><indRegra>A</indRegra></prod><imposto><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102"
                         "</CSOSN></ICMSSN102></ICMS><PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49"
                         "</CST></COFINSSN></COFINS></imposto></det><total/><pgto><MP><cMP>01</cMP><vMP>2.00</vMP></MP>"
                         "</pgto></infCFe></CFe>");
    return sat.Resposta().codigoDeRetorno;
  };
  const std::string outra_assinatura = std::string(340, 'B') + "Bg==";
  // The operation, then the code of the device's reply.
  const auto Codigo = [&sat](std::function<void()> chamada) {
    return [&sat, chamada] {
      chamada();
      return sat.Resposta().codigoDeRetorno;
    };
  };
  struct Caso {
    const char* nome;
    std::function<int()> operacao;
    int codigo;
  };
  const std::vector<Caso> casos = {
      {"a sale as associated", [&] { return vender(aparelho.CnpjSoftwareHouse, aparelho.Assinatura); }, 6000},
      {"a new code out of form", Codigo([&] { sat.TrocarCodigoDeAtivacao("", 1, "123"); }), 18002},
      {"a new code", Codigo([&] { sat.TrocarCodigoDeAtivacao("", 1, "87654321"); }), 18000},
      {"the old code after it", Codigo([&] { sat.ConsultarStatusOperacional(); }), 10001},
      {"the new code", Codigo([&] { codigo = "87654321"; sat.ConsultarStatusOperacional(); }), 10000},
      {"an association for another issuer",
       Codigo([&] { sat.AssociarAssinatura("16716114000172" "33000167000101", outra_assinatura); }),
       13004},
      {"an association with a signature out of form",
       Codigo([&] { sat.AssociarAssinatura("16716114000172" "11222333000181", "assinatura"); }),
       13003},
      {"a new association",
       Codigo([&] { sat.AssociarAssinatura("44555666000181" "11222333000181", outra_assinatura); }),
       13000},
      {"a sale as formerly associated", [&] { return vender(aparelho.CnpjSoftwareHouse, aparelho.Assinatura); }, 6004},
      {"a sale as newly associated", [&] { return vender("44555666000181", outra_assinatura); }, 6000},
      {"blocking, which this device does not do", Codigo([&] { sat.BloquearSAT(); }), 16099},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.operacao(), c.codigo) << c.nome << ": " << sat.RespostaComando();
  sat.DesInicializar();
}

}  // namespace
}  // namespace orvo::monitor::teste
