// The SAT component's document services: batch files of CF-e and cancellations, validation of
// the sale data against the user's schema, the hand-off to the receipt and the e-mail of a CF-e.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/net/mail.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "sat/cfe_teste.h"
#include "sat/sat.h"
#include "sat/sat_extrato_class.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::sat {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::SatStub;
using orvo::testing::TempDir;

void Gravar(const fs::path& arquivo, const std::string& texto) {
  std::ofstream(arquivo, std::ios::binary) << texto;
}

// The whole CF-e of the test sale, its key's last digits changed by n.
std::string CFeDeTeste(int n) {
  TCFe cfe;
  teste::PreencherVenda(cfe);
  cfe.infCFe.ID = "CFe3524051122233300018159000900004019000012" + std::to_string(n);
  cfe.ide.nCFe = n;
  return cfe.GerarXML(false);
}

std::string CancelamentoDeTeste() {
  TCFeCanc canc;
  canc.infCFe.versao = 0.08;
  canc.infCFe.ID = "CFe35240511222333000181590009000040200000138";
  canc.infCFe.chCanc = "CFe35240511222333000181590009000040190000127";
  canc.ide.SetdEmi(rtl::EncodeDate(2024, 5, 3));
  canc.Emit.CNPJ = "11222333000181";
  return canc.GerarXML(false);
}

class DocumentosSAT : public ::testing::Test {
 protected:
  void SetUp() override { sat_.ConfigArquivos().PastaPrograma = dir_.path().string(); }
  TempDir dir_;
  TOrvoSAT sat_;
};

TEST_F(DocumentosSAT, SaleBatchWithSavingWritesEachDocumentAsReadUnderItsKey) {
  const std::vector<std::string> docs = {CFeDeTeste(1), CFeDeTeste(2), CFeDeTeste(3)};
  Gravar(dir_ / "lote.xml", "<LoteCFe>\r\n" + docs[0] + "\r\n  " + docs[1] + "\n" + docs[2] + "\r\n</LoteCFe>");

  ASSERT_TRUE(sat_.LerLoteCFe((dir_ / "lote.xml").string(), true));

  ASSERT_EQ(sat_.LoteCFe().Count(), 3);
  EXPECT_EQ(sat_.LoteCFeCanc().Count(), 0);
  for (int i = 0; i < 3; ++i) {
    const TCFe& cfe = *sat_.LoteCFe().Items(i);
    EXPECT_EQ(cfe.ide.nCFe, i + 1);
    const fs::path arquivo = dir_ / "Vendas" / ("AD" + cfe.infCFe.ID + ".xml");
    EXPECT_EQ(ReadFileBytes(arquivo), docs[static_cast<size_t>(i)]) << arquivo;
  }
  // The component's own CF-e holds only what named the last file.
  EXPECT_EQ(sat_.CFe().infCFe.ID, sat_.LoteCFe().Items(2)->infCFe.ID);
  EXPECT_EQ(sat_.CFe().ide.nCFe, 0);
  EXPECT_TRUE(sat_.CFe().Det.Count() == 0);
}

TEST_F(DocumentosSAT, BatchKindsAndMissingTags) {
  const std::string cfe = CFeDeTeste(1);
  const std::string canc = CancelamentoDeTeste();
  struct Caso {
    const char* nome;
    std::string texto;
    bool resultado;
    int vendas;
    int cancelamentos;
  } casos[] = {
      {"both tags: a sale batch", "<LoteCFe>" + cfe + "</LoteCFe><LoteCFeCanc>" + canc + "</LoteCFeCanc>", true, 1, 0},
      {"cancellations", "<LoteCFeCanc>" + canc + "\r\n" + canc + "</LoteCFeCanc>", true, 0, 2},
      {"no closing tag", "<LoteCFe>" + cfe, true, 0, 0},
      {"no opening tag", cfe + "</LoteCFe>", false, 0, 0},
      {"nothing", "texto", false, 0, 0},
  };
  sat_.CFe().infCFe.ID = "da venda";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sat_.LoteCFe().New();  // emptied by every read
    Gravar(dir_ / "lote.xml", c.texto);
    EXPECT_EQ(sat_.LerLoteCFe((dir_ / "lote.xml").string()), c.resultado);
    EXPECT_EQ(sat_.LoteCFe().Count(), c.vendas);
    EXPECT_EQ(sat_.LoteCFeCanc().Count(), c.cancelamentos);
  }
  EXPECT_EQ(sat_.CFe().infCFe.ID, "da venda");  // untouched without saving
  Gravar(dir_ / "lote.xml", "<LoteCFeCanc>" + canc + "</LoteCFeCanc>");
  ASSERT_TRUE(sat_.LerLoteCFe((dir_ / "lote.xml").string(), true));
  EXPECT_EQ(sat_.LoteCFeCanc().Items(0)->infCFe.chCanc, "CFe35240511222333000181590009000040190000127");
  EXPECT_EQ(ReadFileBytes(dir_ / "Cancelamentos" / ("ADC" + sat_.LoteCFeCanc().Items(0)->infCFe.ID + ".xml")), canc);
}

TEST_F(DocumentosSAT, ABatchKeyCannotPlaceAFileOutsideTheSaleFolder) {
  std::string cfe = CFeDeTeste(1);
  const std::string id = "CFe35240511222333000181590009000040190000121";
  cfe.replace(cfe.find(id), id.size(), "../../FORA");
  Gravar(dir_ / "lote.xml", "<LoteCFe>" + cfe + "</LoteCFe>");
  EXPECT_EQ(ExceptionMessage([&] { sat_.LerLoteCFe((dir_ / "lote.xml").string(), true); }),
            "Nome de arquivo inválido: ../../FORA");
  EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "fora.xml"));
}

// A small schema of the sale data: the software house's CNPJ must be 14 digits.
constexpr const char* kEsquema = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
  <xs:element name="CFe">
    <xs:complexType><xs:sequence><xs:element name="infCFe">
      <xs:complexType>
        <xs:sequence>
          <xs:element name="ide"><xs:complexType><xs:sequence>
            <xs:element name="CNPJ"><xs:simpleType><xs:restriction base="xs:string">
              <xs:pattern value="[0-9]{14}"/></xs:restriction></xs:simpleType></xs:element>
            <xs:any minOccurs="0" maxOccurs="unbounded" processContents="skip"/>
          </xs:sequence></xs:complexType></xs:element>
          <xs:any minOccurs="0" maxOccurs="unbounded" processContents="skip"/>
        </xs:sequence>
        <xs:attribute name="versaoDadosEnt" type="xs:string" use="required"/>
      </xs:complexType>
    </xs:element></xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>
)";

TEST_F(DocumentosSAT, SaleDataAreValidatedAgainstTheSchemaWithoutTheDevice) {
  SatStub stub;
  sat_.SetModelo(TOrvoSATModelo::satDinamico_cdecl);
  sat_.SetNomeDLL(stub.Caminho());
  sat_.OnGetNumeroSessao = [](int32_t& s) { s = 1; };
  sat_.Inicializar();
  stub.Limpar();
  sat_.Config().SetXmlSignLib(dfe::xsLibXml2);
  TCFe cfe;
  teste::PreencherVenda(cfe);
  const std::string valida = cfe.GerarXML(true);
  cfe.ide.CNPJ = "123";
  const std::string invalida = cfe.GerarXML(true);
  std::string msg = "anterior";

  EXPECT_EQ(ExceptionMessage([&] { sat_.ValidarDadosVenda(valida, msg); }), "Config.ArqSchema não informado");
  EXPECT_EQ(msg, "");
  Gravar(dir_ / "dados.xsd", kEsquema);
  sat_.Config().ArqSchema = (dir_ / "dados.xsd").string();
  EXPECT_EQ(ExceptionMessage([&] { sat_.ValidarDadosVenda(" \r\n ", msg); }),
            "Parâmetro: \"dadosVenda\" não informado");
  EXPECT_FALSE(sat_.ValidarDadosVenda(invalida, msg));
  EXPECT_NE(msg.find("CNPJ"), std::string::npos) << msg;
  EXPECT_TRUE(sat_.ValidarDadosVenda("  " + valida + "\r\n", msg)) << msg;
  EXPECT_EQ(msg, "");
  EXPECT_TRUE(stub.Diario().empty());
}

// A receipt that records what it was asked to print.
class ExtratoGravador : public TOrvoSATExtratoClass {
 public:
  std::vector<std::string> chamadas;
  void ImprimirExtrato(const TCFe* ACFe) override {
    TOrvoSATExtratoClass::ImprimirExtrato(ACFe);
    chamadas.push_back("completo " + CFe->infCFe.ID);
  }
  void ImprimirExtratoResumido(const TCFe* ACFe) override {
    TOrvoSATExtratoClass::ImprimirExtratoResumido(ACFe);
    chamadas.push_back("resumido " + CFe->infCFe.ID);
  }
  void ImprimirExtratoCancelamento(const TCFe* ACFe, const canc::TCFeCanc* ACFeCanc) override {
    TOrvoSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
    chamadas.push_back("cancelamento " + CFe->infCFe.ID + " [" + CFeCanc->infCFe.ID + "]");
  }
};

TEST_F(DocumentosSAT, PrintingGoesToTheLinkedReceipt) {
  const char* semExtrato = "Nenhum componente \"OrvoSATExtrato\" associado";
  EXPECT_EQ(ExceptionMessage([&] { sat_.ImprimirExtrato(); }), semExtrato);
  EXPECT_EQ(ExceptionMessage([&] { sat_.ImprimirExtratoResumido(); }), semExtrato);
  EXPECT_EQ(ExceptionMessage([&] { sat_.ImprimirExtratoCancelamento(); }), semExtrato);
  {
    ExtratoGravador extrato;
    sat_.SetExtrato(&extrato);
    EXPECT_EQ(extrato.OrvoSAT(), &sat_);
    EXPECT_EQ(ExceptionMessage([&] { sat_.ImprimirExtrato(); }), "Nenhum CFe carregado na memória");
    EXPECT_EQ(ExceptionMessage([&] { sat_.ImprimirExtratoResumido(); }), "Nenhum CFe carregado na memória");
    EXPECT_EQ(ExceptionMessage([&] { sat_.ImprimirExtratoCancelamento(); }),
              "Nenhum CFeCanc ou CFe carregado na memória");
    sat_.CFe().infCFe.ID = "123";
    sat_.ImprimirExtrato();
    sat_.ImprimirExtratoResumido();
    sat_.ImprimirExtratoCancelamento();
    EXPECT_EQ(extrato.chamadas, (std::vector<std::string>{"completo 123", "resumido 123", "cancelamento 123 []"}));
    EXPECT_EQ(extrato.LayOut, TOrvoSATExtratoLayOut::lCancelamento);
  }
  // The receipt going away unlinks it.
  EXPECT_EQ(sat_.Extrato(), nullptr);
  EXPECT_EQ(ExceptionMessage([&] { sat_.ImprimirExtrato(); }), semExtrato);
}

TEST_F(DocumentosSAT, TheCurrentCFeIsMailedUnderItsKeyWhateverThePrefix) {
  EXPECT_EQ(ExceptionMessage([&] { sat_.EnviarEmail("cliente@orvo.test", "CF-e"); }),
            "Componente OrvoMail não associado");
  EXPECT_EQ(ExceptionMessage([&] { sat_.EnviarEmail("a@orvo.test", "x", nullptr, nullptr, nullptr, nullptr, "a"); }),
            "Componente OrvoMail não associado");

  orvo::testing::SmtpTestServer smtp;
  foundation::TOrvoMail mail;
  mail.SetHost("127.0.0.1");
  mail.SetPort(std::to_string(smtp.port()));
  mail.From = "loja@orvo.test";
  mail.TimeOut = 5000;
  mail.IsHTML = true;
  sat_.SetMAIL(&mail);
  sat_.ConfigArquivos().PrefixoArqCFe = "XY";
  teste::PreencherVenda(sat_.CFe());
  Gravar(dir_ / "extra.txt", "anexo extra");
  rtl::TStringList anexos, copias, mensagem;
  anexos.Add((dir_ / "extra.txt").string());
  copias.Add("contador@orvo.test");
  copias.Add("gerente@orvo.test");
  mensagem.Add("<p>Segue o <b>CF-e</b>.</p>");

  sat_.EnviarEmail("cliente@orvo.test", "Seu CF-e", &anexos, &copias, &mensagem);

  const auto recebidas = smtp.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  const std::string& m = recebidas[0].data;
  EXPECT_NE(m.find("AD" + sat_.CFe().infCFe.ID + ".xml"), std::string::npos) << m;
  EXPECT_EQ(m.find("XY" + sat_.CFe().infCFe.ID), std::string::npos);
  EXPECT_NE(m.find("extra.txt"), std::string::npos);
  EXPECT_NE(m.find("Subject: Seu CF-e"), std::string::npos);
  // The body and its alternative without tags (short texts: one Base64 line each).
  EXPECT_NE(m.find(foundation::EncodeBase64("<p>Segue o <b>CF-e</b>.</p>\r\n")), std::string::npos) << m;
  EXPECT_NE(m.find(foundation::EncodeBase64("Segue o CF-e.\r\n")), std::string::npos) << m;
  EXPECT_NE(m.find("contador@orvo.test"), std::string::npos);
  for (const char* rcpt : {"cliente@orvo.test", "contador@orvo.test", "gerente@orvo.test"})
    EXPECT_NE(recebidas[0].envelope_json.find(rcpt), std::string::npos) << rcpt;
  EXPECT_EQ(anexos.Count(), 1);  // the caller's list is not changed
  sat_.SetMAIL(nullptr);
}

}  // namespace
}  // namespace orvo::sat
