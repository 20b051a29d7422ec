// The business rules over an NF-e and an NFC-e that break none of them: each case changes one
// thing and expects the rule's exact finding, or expects the rule to stay silent at the edge
// it must not cross.
#include "nfe/nfe_validar_regras.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_validar_regras_test_support.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using rtl::TDateTime;

enum Base { NFe55, NFCe65 };

struct Caso {
  const char* caso;
  Base base;
  std::function<void(TNFe&)> mudar;
  // The finding's exact line (CR LF not included); with `presente` false, no finding of its
  // code may appear.
  const char* achado;
  bool presente;
  std::function<void(TNFeValidarRegras&)> configurar = {};
  TDateTime agora = 0;  // 0: the test reception time
};

constexpr bool SIM = true;
constexpr bool NAO = false;

TDetCollectionItem& Item(TNFe& nfe, int i = 0) { return *nfe.Det[i]; }

std::string Erros(const Caso& c) {
  TNFe nfe;
  if (c.base == NFe55) NFeSemErros(nfe);
  else NFCeSemErros(nfe);
  c.mudar(nfe);
  TNFeValidarRegras v = ValidadorDeTeste(nfe);
  if (c.configurar) c.configurar(v);
  v.Validar(c.agora != 0 ? c.agora : RecebimentoDeTeste());
  return v.Erros;
}

int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (std::size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// Every finding stands on a line of its own after the header line.
void Conferir(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    const std::string erros = Erros(c);
    const std::string linha = std::string("\r\n") + c.achado + "\r\n";
    if (c.presente) {
      EXPECT_EQ(Ocorrencias(erros, linha), 1) << c.caso << "\n" << erros;
    } else {
      const std::string achado = c.achado;
      const std::string codigo = "\r\n" + achado.substr(0, achado.find('-') + 1);
      EXPECT_EQ(erros.find(codigo), std::string::npos) << c.caso << "\n" << erros;
    }
  }
}

TEST(ValidarRegras, DocumentsWithoutFaultsPass) {
  for (Base base : {NFe55, NFCe65}) {
    TNFe nfe;
    if (base == NFe55) NFeSemErros(nfe);
    else NFCeSemErros(nfe);
    TNFeValidarRegras v = ValidadorDeTeste(nfe);
    EXPECT_TRUE(v.Validar(RecebimentoDeTeste())) << nfe.Ide.modelo;
    EXPECT_EQ(v.Erros, "") << nfe.Ide.modelo;
  }
}

TEST(ValidarRegras, FindingsFollowAHeaderInRuleOrder) {
  TNFe nfe;
  NFeSemErros(nfe);
  Item(nfe).Prod.NCM = "6109";  // item rule
  nfe.Dest.xNome = " ";         // NF-e rule
  nfe.Ide.cNF = 12345678;       // header rule
  AtualizarChave(nfe);
  TNFeValidarRegras v = ValidadorDeTeste(nfe);
  EXPECT_FALSE(v.Validar(RecebimentoDeTeste()));
  EXPECT_EQ(v.Erros,
            "Erro(s) nas Regras de negócios da NF-e: 321\r\n"
            "897-Rejeição: Código numérico em formato inválido \r\n"
            "724-Rejeição: NF-e sem o nome do destinatário\r\n"
            "777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]\r\n");

  // Called again on the mended document, it starts afresh.
  nfe.Dest.xNome = "CLIENTE";
  nfe.Ide.cNF = 24681357;
  Item(nfe).Prod.NCM = "61091000";
  AtualizarChave(nfe);
  EXPECT_TRUE(v.Validar(RecebimentoDeTeste()));
  EXPECT_EQ(v.Erros, "");
}

// Adds `d` to a money field.
void Mais(Currency& campo, double d) { campo = campo + Currency(d); }

TEST(ValidarRegras, Header) {
  Conferir({
      {"emitente de outra UF", NFe55, [](TNFe& n) { n.Emit.EnderEmit.cMun = 3304557; },
       "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora", SIM},
      {"NFC-e de emitente de outra UF", NFCe65, [](TNFe& n) { n.Emit.EnderEmit.cMun = 3304557; },
       "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora", SIM},
      {"UF autorizadora não configurada", NFe55, [](TNFe&) {},
       "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora", SIM,
       [](TNFeValidarRegras& v) { v.CodigoUF = 0; }},
      {"versão 3.00", NFe55, [](TNFe& n) { n.infNFe.Versao = 3.00; }, "701-Rejeição: Versão inválida", SIM},
      {"versão 3.10", NFe55, [](TNFe& n) { n.infNFe.Versao = 3.10; }, "701-Rejeição: Versão inválida", NAO},
      {"código numérico trivial", NFe55, [](TNFe& n) { n.Ide.cNF = 12345678; },
       "897-Rejeição: Código numérico em formato inválido ", SIM},
      {"código numérico igual ao número", NFCe65, [](TNFe& n) { n.Ide.cNF = n.Ide.nNF; },
       "897-Rejeição: Código numérico em formato inválido ", SIM},
  });
}

// Day counts and minutes are measured from the reception time alone, whatever the host's
// zone.
TEST(ValidarRegras, TimesFromTheReceptionTime) {
  const TDateTime agora = RecebimentoDeTeste();
  const std::vector<Caso> casos = {
      {"emitida há 30 dias", NFe55, [=](TNFe& n) { n.Ide.dEmi = rtl::IncDay(agora, -30); },
       "228-Rejeição: Data de Emissão muito atrasada", NAO},
      {"emitida há 30 dias e 1 segundo", NFe55, [=](TNFe& n) { n.Ide.dEmi = rtl::IncSecond(rtl::IncDay(agora, -30), -1); },
       "228-Rejeição: Data de Emissão muito atrasada", SIM},
      {"NFC-e emitida há 31 dias", NFCe65, [=](TNFe& n) { n.Ide.dEmi = rtl::IncDay(agora, -31); },
       "228-Rejeição: Data de Emissão muito atrasada", SIM},
      {"emitida 5 minutos adiante", NFe55, [=](TNFe& n) { n.Ide.dEmi = rtl::IncMinute(agora, 5); },
       "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento", NAO},
      {"emitida 5 minutos e 1 segundo adiante", NFe55, [=](TNFe& n) { n.Ide.dEmi = rtl::IncSecond(agora, 301); },
       "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento", SIM},
      {"NFC-e emitida 6 minutos adiante", NFCe65, [=](TNFe& n) { n.Ide.dEmi = rtl::IncMinute(agora, 6); },
       "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento", SIM},
      {"saída daqui a 30 dias", NFe55, [=](TNFe& n) { n.Ide.dSaiEnt = rtl::IncDay(agora, 30); },
       "504-Rejeição: Data de Entrada/Saída posterior ao permitido", NAO},
      {"saída daqui a 31 dias", NFe55, [=](TNFe& n) { n.Ide.dSaiEnt = rtl::IncDay(agora, 31); },
       "504-Rejeição: Data de Entrada/Saída posterior ao permitido", SIM},
      {"saída há 30 dias", NFe55, [=](TNFe& n) { n.Ide.dSaiEnt = rtl::IncDay(agora, -30); },
       "505-Rejeição: Data de Entrada/Saída anterior ao permitido", NAO},
      {"saída há 31 dias", NFe55, [=](TNFe& n) { n.Ide.dSaiEnt = rtl::IncDay(agora, -31); },
       "505-Rejeição: Data de Entrada/Saída anterior ao permitido", SIM},
      {"NFC-e emitida há 10 minutos", NFCe65, [=](TNFe& n) { n.Ide.dEmi = rtl::IncMinute(agora, -10); },
       "704-Rejeição: NFC-e com Data-Hora de emissão atrasada", NAO},
      {"NFC-e emitida há 11 minutos", NFCe65, [=](TNFe& n) { n.Ide.dEmi = rtl::IncMinute(agora, -11); },
       "704-Rejeição: NFC-e com Data-Hora de emissão atrasada", SIM},
      {"NFC-e em SVC emitida há 11 minutos", NFCe65,
       [=](TNFe& n) {
         n.Ide.dEmi = rtl::IncMinute(agora, -11);
         n.Ide.tpEmis = TOrvoTipoEmissao::teSVCRS;
       },
       "704-Rejeição: NFC-e com Data-Hora de emissão atrasada", SIM},
      {"NFC-e off-line emitida há 11 minutos", NFCe65,
       [=](TNFe& n) {
         n.Ide.dEmi = rtl::IncMinute(agora, -11);
         n.Ide.tpEmis = TOrvoTipoEmissao::teOffLine;
       },
       "704-Rejeição: NFC-e com Data-Hora de emissão atrasada", NAO},
      {"contingência 1 segundo adiante", NFe55, [=](TNFe& n) { n.Ide.dhCont = rtl::IncSecond(agora, 1); },
       "558-Rejeição: Data de entrada em contingência posterior a data de recebimento", SIM},
      {"contingência 1 milissegundo adiante", NFe55, [=](TNFe& n) { n.Ide.dhCont = rtl::IncMilliSecond(agora, 1); },
       "558-Rejeição: Data de entrada em contingência posterior a data de recebimento", SIM},
      {"contingência meio milissegundo adiante", NFe55, [=](TNFe& n) { n.Ide.dhCont = agora + 0.5 / 86400000.0; },
       "558-Rejeição: Data de entrada em contingência posterior a data de recebimento", NAO},
      {"contingência no recebimento", NFe55, [=](TNFe& n) { n.Ide.dhCont = agora; },
       "558-Rejeição: Data de entrada em contingência posterior a data de recebimento", NAO},
      {"contingência há 30 dias", NFe55, [=](TNFe& n) { n.Ide.dhCont = rtl::IncDay(agora, -30); },
       "569-Rejeição: Data de entrada em contingência muito atrasada", NAO},
      {"contingência há 31 dias", NFCe65, [=](TNFe& n) { n.Ide.dhCont = rtl::IncDay(agora, -31); },
       "569-Rejeição: Data de entrada em contingência muito atrasada", SIM},
  };
  for (const char* zona : {"America/Sao_Paulo", "UTC", "America/Manaus", "Asia/Tokyo"})
    orvo::testing::WithTimeZone(zona, [&] {
      SCOPED_TRACE(zona);
      Conferir(casos);
    });
}

TEST(ValidarRegras, NFeRules) {
  const auto complementar = [](TNFe& n) -> TNFrefCollectionItem& {
    n.Ide.finNFe = TqzdFinalidadeNFe::fnComplementar;
    return *n.Ide.NFref.New();
  };
  const auto interestadual = [](TNFe& n) {
    n.Ide.idDest = TqzdDestinoOperacao::doInterestadual;
    n.Dest.EnderDest.UF = "RJ";
    n.Dest.EnderDest.cMun = 3304557;
  };
  const auto exterior = [](TNFe& n) {
    n.Ide.idDest = TqzdDestinoOperacao::doExterior;
    n.Dest.EnderDest.UF = "EX";
    n.Dest.EnderDest.cMun = 9999999;
  };
  Conferir({
      {"devolução sem referência", NFe55, [](TNFe& n) { n.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao; },
       "321-Rejeição: NF-e devolução não possui NF referenciada", SIM},
      {"devolução com item que referencia a nota", NFe55,
       [](TNFe& n) {
         n.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao;
         Item(n).DFeReferenciado.chaveAcesso = n.infNFe.ID.substr(3);
       },
       "321-Rejeição: NF-e devolução não possui NF referenciada", NAO},
      {"devolução com nota referenciada", NFe55,
       [](TNFe& n) {
         n.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao;
         n.Ide.NFref.New()->refNFe = n.infNFe.ID.substr(3);
       },
       "321-Rejeição: NF-e devolução não possui NF referenciada", NAO},
      {"saída antes da emissão", NFe55, [](TNFe& n) { n.Ide.dSaiEnt = rtl::IncMinute(n.Ide.dEmi, -1); },
       "506-Rejeição: Data de Saída menor que a Data de Emissão", SIM},
      {"saída na emissão", NFe55, [](TNFe& n) { n.Ide.dSaiEnt = n.Ide.dEmi; },
       "506-Rejeição: Data de Saída menor que a Data de Emissão", NAO},
      {"DANFE de NFC-e", NFe55, [](TNFe& n) { n.Ide.tpImp = TOrvoTipoImpressao::tiNFCe; },
       "710-Rejeição: NF-e com formato de DANFE inválido", SIM},
      {"DANFE por mensagem eletrônica", NFe55, [](TNFe& n) { n.Ide.tpImp = TOrvoTipoImpressao::tiMsgEletronica; },
       "710-Rejeição: NF-e com formato de DANFE inválido", SIM},
      {"DANFE paisagem", NFe55, [](TNFe& n) { n.Ide.tpImp = TOrvoTipoImpressao::tiPaisagem; },
       "710-Rejeição: NF-e com formato de DANFE inválido", NAO},
      {"contingência off-line", NFe55, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teOffLine; },
       "711-Rejeição: NF-e com contingência off-line", SIM},
      {"complementar sem referência", NFe55, [](TNFe& n) { n.Ide.finNFe = TqzdFinalidadeNFe::fnComplementar; },
       "254-Rejeição: NF-e complementar não possui NF referenciada", SIM},
      {"complementar com duas referências", NFe55, [=](TNFe& n) { complementar(n), n.Ide.NFref.New(); },
       "255-Rejeição: NF-e complementar possui mais de uma NF referenciada", SIM},
      {"complementar com uma referência (254)", NFe55, [=](TNFe& n) { complementar(n); },
       "254-Rejeição: NF-e complementar não possui NF referenciada", NAO},
      {"complementar com uma referência (255)", NFe55, [=](TNFe& n) { complementar(n); },
       "255-Rejeição: NF-e complementar possui mais de uma NF referenciada", NAO},
      {"complementar de nota de outro emitente", NFe55, [=](TNFe& n) { complementar(n).RefNF.CNPJ = "99999999000191"; },
       "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada", SIM},
      {"complementar de nota de produtor de outro emitente", NFe55,
       [=](TNFe& n) { complementar(n).RefNFP.CNPJCPF = "12345678909"; },
       "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada", SIM},
      {"complementar de nota do emitente", NFe55, [=](TNFe& n) { complementar(n).RefNF.CNPJ = n.Emit.CNPJCPF; },
       "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada", NAO},
      {"complementar de nota de outra UF", NFe55,
       [=](TNFe& n) {
         TNFrefCollectionItem& r = complementar(n);
         r.RefNF.nNF = 5;
         r.RefNF.cUF = 33;
       },
       "678-Rejeição: NF referenciada com UF diferente da NF-e complementar", SIM},
      {"complementar de nota de produtor de outra UF", NFe55,
       [=](TNFe& n) {
         TNFrefCollectionItem& r = complementar(n);
         r.RefNFP.nNF = 5;
         r.RefNFP.cUF = 33;
       },
       "678-Rejeição: NF referenciada com UF diferente da NF-e complementar", SIM},
      {"complementar de nota da UF", NFe55,
       [=](TNFe& n) {
         TNFrefCollectionItem& r = complementar(n);
         r.RefNF.nNF = 5;
         r.RefNF.cUF = 35;
       },
       "678-Rejeição: NF referenciada com UF diferente da NF-e complementar", NAO},
      {"entrega em domicílio", NFe55, [](TNFe& n) { n.Ide.indPres = TqzdPresencaComprador::pcEntregaDomicilio; },
       "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio", SIM},
      {"CPF do destinatário inválido", NFe55, [](TNFe& n) { n.Dest.CNPJCPF = "123.456.789-00"; },
       "237-Rejeição: CPF do destinatário inválido", SIM},
      {"CNPJ do destinatário", NFe55, [](TNFe& n) { n.Dest.CNPJCPF = "11222333000181"; },
       "237-Rejeição: CPF do destinatário inválido", NAO},
      {"interestadual sem CNPJ ou CPF", NFe55,
       [=](TNFe& n) {
         interestadual(n);
         n.Dest.CNPJCPF = " ";
       },
       "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF", SIM},
      {"estrangeiro em operação interna não final", NFe55,
       [](TNFe& n) {
         n.Dest.idEstrangeiro = "A1";
         n.Ide.indFinal = TqzdConsumidorFinal::cfNao;
       },
       "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final", SIM},
      {"estrangeiro consumidor final", NFe55, [](TNFe& n) { n.Dest.idEstrangeiro = "A1"; },
       "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final", NAO},
      {"destinatário sem nome", NFe55, [](TNFe& n) { n.Dest.xNome = ""; },
       "724-Rejeição: NF-e sem o nome do destinatário", SIM},
      {"destinatário sem endereço", NFe55, [](TNFe& n) { n.Dest.EnderDest.xLgr = "  "; },
       "726-Rejeição: NF-e sem a informação de endereço do destinatário", SIM},
      {"exterior com município", NFe55, [](TNFe& n) { n.Dest.EnderDest.UF = "ex"; },
       "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior", SIM},
      {"exterior com 9999999", NFe55, exterior,
       "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior", NAO},
      {"operação com o exterior para SP", NFe55, [](TNFe& n) { n.Ide.idDest = TqzdDestinoOperacao::doExterior; },
       "727-Rejeição: Operação com Exterior e UF diferente de EX", SIM},
      {"operação com o exterior para EX", NFe55, exterior, "727-Rejeição: Operação com Exterior e UF diferente de EX", NAO},
      {"interestadual para EX", NFe55,
       [=](TNFe& n) {
         exterior(n);
         n.Ide.idDest = TqzdDestinoOperacao::doInterestadual;
       },
       "771-Rejeição: Operação Interestadual e UF de destino com EX", SIM},
      {"interna para outra UF pela internet", NFe55,
       [](TNFe& n) {
         n.Dest.EnderDest.UF = "RJ";
         n.Ide.indPres = TqzdPresencaComprador::pcInternet;
       },
       "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial", SIM},
      {"interna para outra UF presencial", NFe55, [](TNFe& n) { n.Dest.EnderDest.UF = "RJ"; },
       "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial", NAO},
      {"exterior para contribuinte", NFe55,
       [=](TNFe& n) {
         exterior(n);
         n.Dest.indIEDest = TindIEDest::inContribuinte;
       },
       "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS", SIM},
      {"exterior para não contribuinte", NFe55, exterior,
       "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS", NAO},
      {"versão 3.10 com pagamento", NFe55, [](TNFe& n) { n.infNFe.Versao = 3.10; },
       "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento", SIM},
      {"versão 3.10 sem pagamento", NFe55,
       [](TNFe& n) {
         n.infNFe.Versao = 3.10;
         n.pag.Clear();
       },
       "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento", NAO},
      {"sem pagamento", NFe55, [](TNFe& n) { n.pag.Clear(); },
       "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento", SIM},
      {"presencial fora do estabelecimento sem referência", NFe55,
       [](TNFe& n) { n.Ide.indPres = TqzdPresencaComprador::pcPresencialForaEstabelecimento; },
       "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF referenciada",
       SIM},
      {"presencial fora do estabelecimento na versão 3.10", NFe55,
       [](TNFe& n) {
         n.infNFe.Versao = 3.10;
         n.Ide.indPres = TqzdPresencaComprador::pcPresencialForaEstabelecimento;
       },
       "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF referenciada",
       NAO},
      {"interestadual com placa", NFe55,
       [=](TNFe& n) {
         interestadual(n);
         n.Transp.veicTransp.placa = "ABC1D23";
       },
       "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados", SIM},
      {"interestadual com reboque", NFe55,
       [=](TNFe& n) {
         interestadual(n);
         n.Transp.Reboque.New();
       },
       "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados", SIM},
      {"interestadual com veículo em branco", NFe55,
       [=](TNFe& n) {
         interestadual(n);
         n.Transp.veicTransp.RNTC = " ";
       },
       "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados", NAO},
      {"interna com placa", NFe55, [](TNFe& n) { n.Transp.veicTransp.placa = "ABC1D23"; },
       "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados", NAO},
  });
}

TEST(ValidarRegras, NFeBilling) {
  // The invoice of 20.00 less 2.00 in instalments of the amounts given.
  const auto fatura = [](TNFe& n, std::vector<double> parcelas) {
    n.Cobr.Fat.vDesc = Currency(2);
    n.Cobr.Fat.vLiq = Currency(18);
    n.Cobr.Dup.Clear();
    for (double valor : parcelas) {
      TDupCollectionItem& d = *n.Cobr.Dup.New();
      d.nDup = std::to_string(n.Cobr.Dup.Count());
      d.dVenc = rtl::EncodeDate(2025, 4, 10);
      d.vDup = Currency(valor);
    }
  };
  const auto segunda_parcela = [](TNFe& n, TDateTime vencimento) {
    TDupCollectionItem& d = *n.Cobr.Dup.New();
    d.nDup = "002";
    d.dVenc = vencimento;
    n.Cobr.Dup[0]->vDup = Currency(10);
    d.vDup = Currency(10);
  };
  Conferir({
      {"desconto acima do original", NFe55, [](TNFe& n) { n.Cobr.Fat.vDesc = Currency(20.002); },
       "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura", SIM},
      {"desconto 0,001 acima do original", NFe55, [](TNFe& n) { n.Cobr.Fat.vDesc = Currency(20.001); },
       "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura", NAO},
      {"líquido 0,002 abaixo", NFe55, [](TNFe& n) { n.Cobr.Fat.vLiq = Currency(19.998); },
       "902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto", SIM},
      {"líquido 0,001 abaixo", NFe55, [](TNFe& n) { n.Cobr.Fat.vLiq = Currency(19.999); },
       "902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto", NAO},
      {"parcela sem número", NFe55, [](TNFe& n) { n.Cobr.Dup[0]->nDup = ""; },
       "857-Rejeição: Número da parcela inválido ou não informado", SIM},
      {"vencimento na véspera da emissão", NFe55, [](TNFe& n) { n.Cobr.Dup[0]->dVenc = rtl::EncodeDate(2025, 3, 9); },
       "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão", SIM},
      {"parcela sem vencimento", NFe55, [](TNFe& n) { n.Cobr.Dup[0]->dVenc = 0; },
       "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão", SIM},
      {"vencimento no dia da emissão (894)", NFe55, [](TNFe& n) { n.Cobr.Dup[0]->dVenc = rtl::EncodeDate(2025, 3, 10); },
       "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão", NAO},
      {"vencimento no dia da emissão (867)", NFe55, [](TNFe& n) { n.Cobr.Dup[0]->dVenc = rtl::EncodeDate(2025, 3, 10); },
       "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior",
       NAO},
      {"segunda parcela antes da primeira", NFe55, [=](TNFe& n) { segunda_parcela(n, rtl::EncodeDate(2025, 4, 9)); },
       "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior",
       SIM},
      {"segunda parcela no dia da primeira", NFe55, [=](TNFe& n) { segunda_parcela(n, rtl::EncodeDate(2025, 4, 10)); },
       "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior",
       NAO},
      {"parcelas acima do líquido", NFe55, [=](TNFe& n) { fatura(n, {10, 9}); },
       "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura", NAO},
      {"parcelas iguais ao líquido", NFe55, [=](TNFe& n) { fatura(n, {10, 8}); },
       "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura", NAO},
      {"parcelas 0,001 abaixo do líquido", NFe55, [=](TNFe& n) { fatura(n, {10, 7.999}); },
       "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura", NAO},
      {"parcelas abaixo do líquido", NFe55, [=](TNFe& n) { fatura(n, {10, 7}); },
       "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura", SIM},
      {"sem líquido e parcelas abaixo do original menos o desconto", NFe55,
       [=](TNFe& n) {
         fatura(n, {10, 7});
         n.Cobr.Fat.vLiq = Currency(0);
       },
       "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura", SIM},
      {"sem parcelas", NFe55, [=](TNFe& n) { fatura(n, {}); },
       "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura", NAO},
      {"nota de ajuste", NFe55,
       [](TNFe& n) {
         n.Ide.finNFe = TqzdFinalidadeNFe::fnAjuste;
         n.Cobr.Fat.vDesc = Currency(21);
       },
       "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura", NAO},
      {"nota de devolução", NFe55,
       [=](TNFe& n) {
         n.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao;
         fatura(n, {1});
       },
       "851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura", NAO},
      {"versão 3.10", NFe55,
       [](TNFe& n) {
         n.infNFe.Versao = 3.10;
         n.Cobr.Fat.vLiq = Currency(5);
       },
       "902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto", NAO},
  });
}

TEST(ValidarRegras, NFCeRules) {
  const auto entrega = [](TNFe& n) {
    n.Ide.indPres = TqzdPresencaComprador::pcEntregaDomicilio;
    n.Entrega.xLgr = "RUA DO CLIENTE";
    n.Transp.modFrete = TqzdModalidadeFrete::mfContaEmitente;
    n.Transp.Transporta.CNPJCPF = "11222333000181";
    n.Transp.Transporta.xNome = "ENTREGAS LTDA";
  };
  Conferir({
      {"destinatário contribuinte", NFCe65,
       [](TNFe& n) {
         n.Dest.CNPJCPF = "11222333000181";
         n.Dest.indIEDest = TindIEDest::inContribuinte;
       },
       "789-Rejeição: NFC-e para destinatário contribuinte de ICMS", SIM},
      {"destinatário isento", NFCe65, [](TNFe& n) { n.Dest.indIEDest = TindIEDest::inIsento; },
       "789-Rejeição: NFC-e para destinatário contribuinte de ICMS", SIM},
      {"data de saída", NFCe65, [](TNFe& n) { n.Ide.dSaiEnt = n.Ide.dEmi; },
       "705-Rejeição: NFC-e com data de entrada/saída", SIM},
      {"entrada", NFCe65, [](TNFe& n) { n.Ide.tpNF = TTipoNFe::tnEntrada; },
       "706-Rejeição: NFC-e para operação de entrada", SIM},
      {"interestadual", NFCe65, [](TNFe& n) { n.Ide.idDest = TqzdDestinoOperacao::doInterestadual; },
       "707-NFC-e para operação interestadual ou com o exterior", SIM},
      {"exterior", NFCe65, [](TNFe& n) { n.Ide.idDest = TqzdDestinoOperacao::doExterior; },
       "707-NFC-e para operação interestadual ou com o exterior", SIM},
      {"DANFE retrato", NFCe65, [](TNFe& n) { n.Ide.tpImp = TOrvoTipoImpressao::tiRetrato; },
       "709-Rejeição: NFC-e com formato de DANFE inválido", SIM},
      {"DANFE por mensagem eletrônica", NFCe65, [](TNFe& n) { n.Ide.tpImp = TOrvoTipoImpressao::tiMsgEletronica; },
       "709-Rejeição: NFC-e com formato de DANFE inválido", NAO},
      {"SCAN", NFCe65, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teSCAN; },
       "782-Rejeição: NFC-e não é autorizada pelo SCAN", SIM},
      {"SVC-AN", NFCe65, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teSVCAN; },
       "783-Rejeição: NFC-e não é autorizada pela SVC", SIM},
      {"SVC-RS", NFCe65, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teSVCRS; },
       "783-Rejeição: NFC-e não é autorizada pela SVC", SIM},
      {"complementar", NFCe65, [](TNFe& n) { n.Ide.finNFe = TqzdFinalidadeNFe::fnComplementar; },
       "715-Rejeição: Rejeição: NFC-e com finalidade inválida", SIM},
      {"não consumidor final", NFCe65, [](TNFe& n) { n.Ide.indFinal = TqzdConsumidorFinal::cfNao; },
       "716-Rejeição: NFC-e em operação não destinada a consumidor final", SIM},
      {"pela internet", NFCe65, [](TNFe& n) { n.Ide.indPres = TqzdPresencaComprador::pcInternet; },
       "717-Rejeição: NFC-e em operação não presencial", SIM},
      {"entrega em domicílio (717)", NFCe65, entrega, "717-Rejeição: NFC-e em operação não presencial", NAO},
      {"entrega em domicílio em SP", NFCe65, entrega,
       "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF", NAO},
      {"referência", NFCe65, [](TNFe& n) { n.Ide.NFref.New()->refNFe = n.infNFe.ID.substr(3); },
       "708-Rejeição: NFC-e não pode referenciar documento fiscal", SIM},
      {"IE de substituto", NFCe65, [](TNFe& n) { n.Emit.IEST = "110042490114"; },
       "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário", SIM},
      {"entrega sem endereço", NFCe65,
       [=](TNFe& n) {
         entrega(n);
         n.Entrega.xLgr = " ";
       },
       "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário", SIM},
      {"entrega no endereço do destinatário", NFCe65,
       [=](TNFe& n) {
         entrega(n);
         n.Entrega.xLgr = "";
         n.Dest.EnderDest.xLgr = "AVENIDA BRASIL";
       },
       "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário", NAO},
      {"IE do destinatário", NFCe65, [](TNFe& n) { n.Dest.IE = "ISENTO"; },
       "729-Rejeição: NFC-e com informação da IE do destinatário", SIM},
      {"SUFRAMA", NFCe65, [](TNFe& n) { n.Dest.ISUF = "100000000"; }, "730-Rejeição: NFC-e com Inscrição Suframa", SIM},
      {"frete", NFCe65, [](TNFe& n) { n.Transp.modFrete = TqzdModalidadeFrete::mfContaEmitente; },
       "753-Rejeição: NFC-e com Frete", SIM},
      {"frete da entrega", NFCe65, entrega, "753-Rejeição: NFC-e com Frete", NAO},
      {"transportador", NFCe65, [](TNFe& n) { n.Transp.Transporta.xMun = "SAO PAULO"; },
       "754-Rejeição: NFC-e com dados do Transportador", SIM},
      {"transportador da entrega", NFCe65, entrega, "754-Rejeição: NFC-e com dados do Transportador", NAO},
      {"entrega sem CNPJ do transportador", NFCe65,
       [=](TNFe& n) {
         entrega(n);
         n.Transp.Transporta.CNPJCPF = "";
       },
       "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador", SIM},
      {"entrega com transportador", NFCe65, entrega,
       "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador", NAO},
      {"retenção no transporte de 0,002", NFCe65, [](TNFe& n) { n.Transp.retTransp.vServ = Currency(0.002); },
       "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte", SIM},
      {"retenção no transporte de 0,001", NFCe65, [](TNFe& n) { n.Transp.retTransp.vICMSRet = Currency(0.001); },
       "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte", NAO},
      {"CFOP da retenção", NFCe65, [](TNFe& n) { n.Transp.retTransp.CFOP = "5352"; },
       "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte", SIM},
      {"município da retenção", NFCe65, [](TNFe& n) { n.Transp.retTransp.cMunFG = 3550308; },
       "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte", SIM},
      {"veículo", NFCe65, [](TNFe& n) { n.Transp.veicTransp.UF = "SP"; },
       "756-Rejeição: NFC-e com dados do veículo de Transporte", SIM},
      {"reboque", NFCe65, [](TNFe& n) { n.Transp.Reboque.New(); },
       "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte", SIM},
      {"vagão", NFCe65, [](TNFe& n) { n.Transp.vagao = "V1"; }, "758-Rejeição: NFC-e com dados do Vagão de Transporte", SIM},
      {"balsa", NFCe65, [](TNFe& n) { n.Transp.balsa = "B1"; }, "759-Rejeição: NFC-e com dados da Balsa de Transporte", SIM},
      {"fatura", NFCe65, [](TNFe& n) { n.Cobr.Fat.nFat = "1"; },
       "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)", SIM},
      {"valor da fatura", NFCe65, [](TNFe& n) { n.Cobr.Fat.vLiq = Currency(0.002); },
       "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)", SIM},
      {"duplicata", NFCe65, [](TNFe& n) { n.Cobr.Dup.New(); },
       "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)", SIM},
      {"sem pagamento", NFCe65, [](TNFe& n) { n.pag.Clear(); },
       "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento", SIM},
      {"contrato de compra", NFCe65, [](TNFe& n) { n.compra.xCont = "C1"; },
       "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)", SIM},
      {"safra de cana", NFCe65, [](TNFe& n) { n.cana.safra = "2024/2025"; },
       "763-Rejeição: NFC-e com dados de aquisição de Cana", SIM},
      {"dedução da cana", NFCe65, [](TNFe& n) { n.cana.deduc.New(); },
       "763-Rejeição: NFC-e com dados de aquisição de Cana", SIM},
      {"NF-e com frete", NFe55, [](TNFe& n) { n.Transp.modFrete = TqzdModalidadeFrete::mfContaEmitente; },
       "753-Rejeição: NFC-e com Frete", NAO},
  });
}

TEST(ValidarRegras, IdentificationPartiesAndPlaces) {
  const auto svc = [](TNFeValidarRegras& v) { v.tpEmis = 7; };
  Conferir({
      {"sem chave", NFe55, [](TNFe& n) { n.infNFe.ID = ""; },
       "253-Rejeição: Digito Verificador da chave de acesso composta inválida", SIM},
      {"dígito da chave errado", NFCe65,
       [](TNFe& n) { n.infNFe.ID.back() = n.infNFe.ID.back() == '0' ? '1' : '0'; },
       "253-Rejeição: Digito Verificador da chave de acesso composta inválida", SIM},
      {"chave sem prefixo", NFe55, [](TNFe& n) { n.infNFe.ID = n.infNFe.ID.substr(3); },
       "253-Rejeição: Digito Verificador da chave de acesso composta inválida", NAO},
      {"município do fato gerador com dígito errado", NFe55, [](TNFe& n) { n.Ide.cMunFG = 3550309; },
       "270-Rejeição: Código Município do Fato Gerador: dígito inválido", SIM},
      {"município do fato gerador de outra UF", NFCe65, [](TNFe& n) { n.Ide.cMunFG = 3304557; },
       "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente", SIM},
      {"SVC em emissão normal", NFe55, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teSVCAN; },
       "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC", SIM},
      {"SCAN em emissão normal", NFe55, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teSCAN; },
       "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC", SIM},
      {"SVC na contingência SVC (570)", NFe55, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teSVCRS; },
       "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC", NAO, svc},
      {"SVC na contingência SVC (713)", NFe55, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teSVCAN; },
       "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada", NAO, svc},
      {"emissão normal na contingência SVC", NFe55, [](TNFe&) {},
       "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada", SIM,
       [](TNFeValidarRegras& v) { v.tpEmis = 6; }},
      {"ambiente", NFCe65, [](TNFe&) {},
       "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do "
       "ambiente do Web Service)",
       SIM, [](TNFeValidarRegras& v) { v.Ambiente = TOrvoTipoAmbiente::taProducao; }},
      {"avulsa em contingência", NFe55,
       [](TNFe& n) {
         n.Ide.procEmi = TOrvoProcessoEmissao::peAvulsaFisco;
         n.Ide.tpEmis = TOrvoTipoEmissao::teContingencia;
       },
       "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido", SIM},
      {"avulsa em emissão normal", NFe55, [](TNFe& n) { n.Ide.procEmi = TOrvoProcessoEmissao::peAvulsaContribuinte; },
       "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido", NAO},
      {"justificativa em emissão normal", NFe55, [](TNFe& n) { n.Ide.xJust = "SEM INTERNET"; },
       "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal", SIM},
      {"entrada em contingência em emissão normal", NFCe65, [](TNFe& n) { n.Ide.dhCont = n.Ide.dEmi; },
       "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal", SIM},
      {"contingência sem justificativa", NFe55, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teContingencia; },
       "557-A Justificativa de entrada em contingência deve ser informada", SIM},
      {"FS-DA sem justificativa", NFe55, [](TNFe& n) { n.Ide.tpEmis = TOrvoTipoEmissao::teFSDA; },
       "557-A Justificativa de entrada em contingência deve ser informada", SIM},
      {"off-line com justificativa", NFCe65,
       [](TNFe& n) {
         n.Ide.tpEmis = TOrvoTipoEmissao::teOffLine;
         n.Ide.xJust = "SEM INTERNET";
         n.Ide.dhCont = n.Ide.dEmi;
       },
       "557-A Justificativa de entrada em contingência deve ser informada", NAO},
      {"CNPJ do emitente inválido", NFe55, [](TNFe& n) { n.Emit.CNPJCPF = "11222333000180"; },
       "207-Rejeição: CNPJ do emitente inválido", SIM},
      {"CPF do emitente", NFe55, [](TNFe& n) { n.Emit.CNPJCPF = "12345678909"; },
       "207-Rejeição: CNPJ do emitente inválido", NAO},
      {"município do emitente com dígito errado", NFe55, [](TNFe& n) { n.Emit.EnderEmit.cMun = 3550309; },
       "272-Rejeição: Código Município do Emitente: dígito inválido", SIM},
      {"município do emitente de outra UF", NFe55, [](TNFe& n) { n.Emit.EnderEmit.UF = "RJ"; },
       "273-Rejeição: Código Município do Emitente: difere da UF do emitente", SIM},
      {"emitente sem IE", NFe55, [](TNFe& n) { n.Emit.IE = ""; }, "229-Rejeição: IE do emitente não informada", SIM},
      {"IE do emitente inválida", NFCe65, [](TNFe& n) { n.Emit.IE = "110042490115"; },
       "209-Rejeição: IE do emitente inválida ", SIM},
      {"emitente isento", NFe55, [](TNFe& n) { n.Emit.IE = "ISENTO"; }, "209-Rejeição: IE do emitente inválida ", NAO},
      {"CNPJ do destinatário inválido", NFe55, [](TNFe& n) { n.Dest.CNPJCPF = "11.222.333/0001-80"; },
       "208-Rejeição: CNPJ do destinatário inválido", SIM},
      {"retirada no exterior com município", NFe55,
       [](TNFe& n) {
         n.Retirada.UF = "ex";
         n.Retirada.cMun = 3550308;
       },
       "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"", SIM},
      {"retirada no exterior (513)", NFe55,
       [](TNFe& n) {
         n.Retirada.UF = "EX";
         n.Retirada.cMun = 9999999;
         n.Retirada.xMun = "EXTERIOR";
       },
       "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"", NAO},
      {"retirada no exterior (277)", NFe55,
       [](TNFe& n) {
         n.Retirada.UF = "EX";
         n.Retirada.cMun = 9999999;
       },
       "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada", NAO},
      {"retirada em município de dígito errado", NFe55,
       [](TNFe& n) {
         n.Retirada.UF = "SP";
         n.Retirada.xMun = "SAO PAULO";
         n.Retirada.cMun = 3550309;
       },
       "276-Rejeição: Código Município do Local de Retirada: dígito inválido", SIM},
      {"retirada em município de outra UF", NFe55,
       [](TNFe& n) {
         n.Retirada.UF = "RJ";
         n.Retirada.cMun = 3550308;
       },
       "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada", SIM},
      {"entrega no exterior com município", NFe55,
       [](TNFe& n) {
         n.Entrega.UF = "EX";
         n.Entrega.cMun = 3550308;
       },
       "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"", SIM},
      {"entrega com UF ex em minúsculas", NFe55,
       [](TNFe& n) {
         n.Entrega.UF = "ex";
         n.Entrega.cMun = 3550308;
       },
       "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"", NAO},
      {"entrega em município de dígito errado", NFe55,
       [](TNFe& n) {
         n.Entrega.UF = "SP";
         n.Entrega.xMun = "SAO PAULO";
         n.Entrega.cMun = 3550309;
       },
       "278-Rejeição: Código Município do Local de Entrega: dígito inválido", SIM},
      {"entrega em município de outra UF", NFe55,
       [](TNFe& n) {
         n.Entrega.UF = "RJ";
         n.Entrega.cMun = 3550308;
       },
       "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega", SIM},
      {"CNPJ do transportador inválido", NFe55, [](TNFe& n) { n.Transp.Transporta.CNPJCPF = "11222333000180"; },
       "542-Rejeição: CNPJ do Transportador inválido", SIM},
      {"CPF do transportador inválido", NFe55, [](TNFe& n) { n.Transp.Transporta.CNPJCPF = "12345678900"; },
       "543-Rejeição: CPF do Transportador inválido", SIM},
      {"CPF do transportador válido", NFe55, [](TNFe& n) { n.Transp.Transporta.CNPJCPF = "12345678909"; },
       "543-Rejeição: CPF do Transportador inválido", NAO},
      {"IE do transportador sem UF", NFe55, [](TNFe& n) { n.Transp.Transporta.IE = "ISENTO"; },
       "559-Rejeição: UF do Transportador não informada", SIM},
      {"IE do transportador inválida", NFe55,
       [](TNFe& n) {
         n.Transp.Transporta.IE = "110042490115";
         n.Transp.Transporta.UF = "SP";
       },
       "544-Rejeição: IE do Transportador inválida", SIM},
      {"IE do transportador entre brancos", NFe55,
       [](TNFe& n) {
         n.Transp.Transporta.IE = " 110042490114 ";
         n.Transp.Transporta.UF = "SP";
       },
       "544-Rejeição: IE do Transportador inválida", NAO},
      {"CPF autorizado inválido", NFe55, [](TNFe& n) { n.autXML.New()->CNPJCPF = "12345678900"; },
       "325-Rejeição: CPF autorizado para download inválido", SIM},
      {"CNPJ autorizado inválido", NFe55, [](TNFe& n) { n.autXML.New()->CNPJCPF = "11222333000180"; },
       "323-Rejeição: CNPJ autorizado para download inválido", SIM},
      {"CPF e CNPJ autorizados válidos (325)", NFe55,
       [](TNFe& n) {
         n.autXML.New()->CNPJCPF = "12345678909";
         n.autXML.New()->CNPJCPF = "11222333000181";
       },
       "325-Rejeição: CPF autorizado para download inválido", NAO},
      {"CPF e CNPJ autorizados válidos (323)", NFe55,
       [](TNFe& n) {
         n.autXML.New()->CNPJCPF = "12345678909";
         n.autXML.New()->CNPJCPF = "11222333000181";
       },
       "323-Rejeição: CNPJ autorizado para download inválido", NAO},
  });
}

TEST(ValidarRegras, ItemsOfBothModels) {
  const auto icms = [](TCSTIcms cst) { return [cst](TNFe& n) { Item(n).Imposto.ICMS.CST = cst; }; };
  const auto gtins = [](const char* ean, const char* trib) {
    return [=](TNFe& n) {
      Item(n).Prod.cEAN = ean;
      Item(n).Prod.cEANTrib = trib;
    };
  };
  const auto lote = [](int fabricacao, int validade) {
    return [=](TNFe& n) {
      TRastroCollectionItem& r = *Item(n).Prod.rastro.New();
      r.nLote = "L1";
      r.dFab = rtl::IncDay(n.Ide.dEmi, fabricacao);
      r.dVal = rtl::IncDay(n.Ide.dEmi, validade);
    };
  };
  const auto medicamento = [](TNFe& n) { Item(n).Prod.med.New()->cProdANVISA = "1234567890123"; };
  const auto glp = [](double glp, double gnn, double gni) {
    return [=](TNFe& n) {
      TComb& c = Item(n).Prod.comb;
      c.cProdANP = 210203001;
      c.pGLP = Currency(glp);
      c.pGNn = Currency(gnn);
      c.pGNi = Currency(gni);
      Item(n).Prod.uTrib = "kg";
    };
  };
  const char* k777 = "777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]";
  const char* k528 = "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 1]";
  const char* k611 = "611-Rejeição: GTIN (cEAN) inválido [nItem: 1]";
  const char* k873 = "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem: 1]";
  const char* k855 =
      "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 [nItem: 1]";
  Conferir({
      {"NCM de 7 dígitos", NFe55, [](TNFe& n) { Item(n).Prod.NCM = "6109100"; }, k777, SIM},
      {"NCM em branco na NFC-e", NFCe65, [](TNFe& n) { Item(n).Prod.NCM = "  "; }, k777, SIM},
      {"serviço com NCM 00", NFe55, [](TNFe& n) { Item(n).Prod.NCM = " 00 "; }, k777, NAO},
      {"serviço da lista", NFe55,
       [](TNFe& n) {
         Item(n).Prod.NCM = "";
         Item(n).Imposto.ISSQN.cListServ = "01.01";
       },
       k777, NAO},
      // The ICMS of 3.60 on a base of 20.00 at 18%.
      {"ICMS 0,011 acima", NFe55, [](TNFe& n) { Item(n).Imposto.ICMS.vICMS = Currency(3.611); }, k528, SIM},
      {"ICMS 0,01 acima", NFe55, [](TNFe& n) { Item(n).Imposto.ICMS.vICMS = Currency(3.61); }, k528, NAO},
      {"ICMS 0,009 acima", NFe55, [](TNFe& n) { Item(n).Imposto.ICMS.vICMS = Currency(3.609); }, k528, NAO},
      {"ICMS 0,0101 abaixo", NFCe65, [](TNFe& n) { Item(n).Imposto.ICMS.vICMS = Currency(3.5899); }, k528, SIM},
      // 0.0101 against 0.0005 x 19.9999%: 0.0100000005, which is 0.010000001 in nine decimals.
      {"diferença acima de 0,01 na nona casa", NFe55,
       [](TNFe& n) {
         TICMS& i = Item(n).Imposto.ICMS;
         i.vBC = Currency(0.0005);
         i.pICMS = Currency(19.9999);
         i.vICMS = Currency(0.0101);
       },
       k528, SIM},
      // 0.0101 against 0.0004 x 24.9999%: 0.0100000004, which is 0.010000000 in nine decimals.
      {"diferença de 0,01 na nona casa", NFe55,
       [](TNFe& n) {
         TICMS& i = Item(n).Imposto.ICMS;
         i.vBC = Currency(0.0004);
         i.pICMS = Currency(24.9999);
         i.vICMS = Currency(0.0101);
       },
       k528, NAO},
      {"CST 10 errado", NFe55,
       [=](TNFe& n) {
         icms(TCSTIcms::cst10)(n);
         Item(n).Imposto.ICMS.vICMS = Currency(4);
       },
       k528, SIM},
      {"CST 20 errado", NFe55,
       [=](TNFe& n) {
         icms(TCSTIcms::cst20)(n);
         Item(n).Imposto.ICMS.vICMS = Currency(4);
       },
       k528, SIM},
      {"CST 70 errado", NFe55,
       [=](TNFe& n) {
         icms(TCSTIcms::cst70)(n);
         Item(n).Imposto.ICMS.vICMS = Currency(4);
       },
       k528, SIM},
      {"CST 90 fora da regra", NFe55,
       [=](TNFe& n) {
         icms(TCSTIcms::cst90)(n);
         Item(n).Imposto.ICMS.vICMS = Currency(4);
       },
       k528, NAO},
      {"devolução fora da regra", NFe55,
       [](TNFe& n) {
         n.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao;
         Item(n).Imposto.ICMS.vICMS = Currency(4);
       },
       k528, NAO},
      {"desoneração SUFRAMA sem inscrição", NFe55,
       [](TNFe& n) { Item(n).Imposto.ICMS.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiSuframa; },
       "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: 1]", SIM},
      {"desoneração SUFRAMA com inscrição", NFe55,
       [](TNFe& n) {
         Item(n).Imposto.ICMS.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiSuframa;
         n.Dest.ISUF = "100000000";
       },
       "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: 1]", NAO},
      {"ISSQN sem inscrição municipal", NFe55, [](TNFe& n) { Item(n).Imposto.ISSQN.vBC = Currency(20); },
       "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: 1]", SIM},
      {"lista de serviço sem inscrição municipal", NFCe65, [](TNFe& n) { Item(n).Imposto.ISSQN.cListServ = "01.01"; },
       "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: 1]", SIM},
      {"ISSQN com inscrição municipal", NFe55,
       [](TNFe& n) {
         Item(n).Imposto.ISSQN.vBC = Currency(20);
         n.Emit.IM = "12345";
       },
       "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: 1]", NAO},
      {"município do ISSQN com dígito errado", NFe55,
       [](TNFe& n) {
         Item(n).Imposto.ISSQN.cMunFG = 3550309;
         n.Emit.IM = "12345";
       },
       "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: 1]", SIM},
      {"município do ISSQN válido", NFe55, [](TNFe& n) { Item(n).Imposto.ISSQN.cMunFG = 3550308; },
       "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: 1]", NAO},
      {"GTIN com dígito errado", NFe55, gtins("7891000315508", "7891000315507"), k611, SIM},
      {"GTIN válido (611)", NFe55, gtins("7891000315507", "7891000315507"), k611, NAO},
      {"GTIN válido (882)", NFe55, gtins("7891000315507", "7891000315507"),
       "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: 1]", NAO},
      {"GTIN válido (885)", NFe55, gtins("7891000315507", "7891000315507"),
       "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: 1]", NAO},
      {"sem gtin em minúsculas", NFe55, gtins("sem gtin", "sem gtin"), k611, NAO},
      {"GTIN com prefixo inválido", NFe55, gtins("1400000000007", "7891000315507"),
       "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: 1]", SIM},
      {"GTIN sem o da unidade tributável", NFe55, gtins("7891000315507", " SEM GTIN "),
       "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: 1]", SIM},
      {"GTIN tributável com dígito errado", NFe55, gtins("7891000315507", "7891000315508"),
       "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: 1]", SIM},
      {"GTIN tributável com prefixo inválido", NFe55, gtins("7891000315507", "1400000000007"),
       "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: 1]", SIM},
      {"GTIN tributável sem GTIN", NFCe65, gtins(" sem gtin", "7891000315507"),
       "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: 1]", SIM},
      {"sem GTIN", NFe55, gtins(" ", "SEM GTIN"),
       "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: 1]", SIM},
      {"GTIN errado na versão 3.10", NFe55,
       [=](TNFe& n) {
         gtins("7891000315508", "7891000315507")(n);
         n.infNFe.Versao = 3.10;
       },
       k611, NAO},
      {"escala não relevante sem fabricante", NFe55,
       [](TNFe& n) { Item(n).Prod.indEscala = TqzdIndEscala::ieNaoRelevante; },
       "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem: 1]",
       SIM},
      {"escala não relevante com fabricante", NFe55,
       [](TNFe& n) {
         Item(n).Prod.indEscala = TqzdIndEscala::ieNaoRelevante;
         Item(n).Prod.CNPJFab = "11222333000181";
       },
       "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem: 1]",
       NAO},
      {"CNPJ do fabricante zerado", NFe55, [](TNFe& n) { Item(n).Prod.CNPJFab = "00000000000000"; },
       "489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: 1]", SIM},
      {"GLP em unidades", NFe55,
       [=](TNFe& n) {
         glp(100, 0, 0)(n);
         Item(n).Prod.uTrib = "UN";
       },
       "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: 1]", SIM},
      {"GLP em quilos", NFe55, glp(100, 0, 0),
       "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: 1]", NAO},
      {"fabricado depois da emissão", NFe55, lote(1, 400),
       "877-Rejeição: Data de fabricação maior que a data de processamento [nItem: 1]", SIM},
      {"fabricado antes da emissão", NFe55, lote(-1, 400),
       "877-Rejeição: Data de fabricação maior que a data de processamento [nItem: 1]", NAO},
      {"validade antes da fabricação", NFe55, lote(-10, -11),
       "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: 1]", SIM},
      {"validade no dia da fabricação", NFe55, lote(-10, -10),
       "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: 1]", NAO},
      {"medicamento sem rastreio", NFe55, medicamento, k873, SIM},
      {"medicamento com rastreio", NFe55,
       [=](TNFe& n) {
         medicamento(n);
         lote(-10, 300)(n);
       },
       k873, NAO},
      {"medicamento vendido pela internet", NFe55,
       [=](TNFe& n) {
         medicamento(n);
         n.Ide.indPres = TqzdPresencaComprador::pcInternet;
       },
       k873, NAO},
      {"medicamento vendido por telefone", NFe55,
       [=](TNFe& n) {
         medicamento(n);
         n.Ide.indPres = TqzdPresencaComprador::pcTeleatendimento;
       },
       k873, NAO},
      {"medicamento faturado para entrega futura", NFe55,
       [=](TNFe& n) {
         medicamento(n);
         Item(n).Prod.CFOP = "5922";
       },
       k873, NAO},
      {"medicamento devolvido", NFe55,
       [=](TNFe& n) {
         medicamento(n);
         n.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao;
       },
       k873, NAO},
      {"medicamento recebido", NFe55,
       [=](TNFe& n) {
         medicamento(n);
         n.Ide.tpNF = TTipoNFe::tnEntrada;
       },
       k873, NAO},
      {"percentual de GLP em outro combustível", NFe55,
       [](TNFe& n) {
         Item(n).Prod.comb.cProdANP = 320102001;
         Item(n).Prod.comb.pGLP = Currency(0.0001);
       },
       "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP [nItem: 1]",
       SIM},
      {"percentual de GNi sem combustível", NFe55, [](TNFe& n) { Item(n).Prod.comb.pGNi = Currency(0.0001); },
       "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP [nItem: 1]",
       SIM},
      {"GLP de 60% e GNn de 40%", NFe55, glp(60, 40, 0), k855, NAO},
      {"GLP somando 99,9999%", NFe55, glp(60, 39.9999, 0), k855, SIM},
      {"GLP somando 100,0001%", NFe55, glp(60, 20, 20.0001), k855, SIM},
  });
}

TEST(ValidarRegras, NFCeItems) {
  const auto icms = [](TCSTIcms cst) { return [cst](TNFe& n) { Item(n).Imposto.ICMS.CST = cst; }; };
  const auto csosn = [](TCSOSNIcms c) {
    return [c](TNFe& n) {
      Item(n).Imposto.ICMS.CST = TCSTIcms::cstVazio;
      Item(n).Imposto.ICMS.CSOSN = c;
    };
  };
  const auto cfop = [](const char* c) { return [c](TNFe& n) { Item(n).Prod.CFOP = c; }; };
  const char* k383 = "383-Rejeição: NFC-e Item com CSOSN indevido [nItem: 1]";
  const char* k766 = "766-Rejeição: NFC-e Item com CST indevido [nItem: 1]";
  const char* k725 = "725-Rejeição: NFC-e com CFOP inválido [nItem: 1]";
  const char* k742 = "742-Rejeição: NFC-e com grupo do IPI [nItem: 1]";
  const char* k743 = "743-Rejeição: NFC-e com grupo do II [nItem: 1]";
  Conferir({
      {"CSOSN 101", NFCe65, csosn(TCSOSNIcms::csosn101), k383, SIM},
      {"CSOSN 201", NFCe65, csosn(TCSOSNIcms::csosn201), k383, SIM},
      {"CSOSN 202", NFCe65, csosn(TCSOSNIcms::csosn202), k383, SIM},
      {"CSOSN 203", NFCe65, csosn(TCSOSNIcms::csosn203), k383, SIM},
      {"CSOSN 102", NFCe65, csosn(TCSOSNIcms::csosn102), k383, NAO},
      {"CSOSN 101 numa NF-e", NFe55, csosn(TCSOSNIcms::csosn101), k383, NAO},
      {"CST 10", NFCe65, icms(TCSTIcms::cst10), k766, SIM},
      {"CST 30", NFCe65, icms(TCSTIcms::cst30), k766, SIM},
      {"CST 50", NFCe65, icms(TCSTIcms::cst50), k766, SIM},
      {"CST 51", NFCe65, icms(TCSTIcms::cst51), k766, SIM},
      {"CST 70", NFCe65, icms(TCSTIcms::cst70), k766, SIM},
      {"CST 60", NFCe65, icms(TCSTIcms::cst60), k766, NAO},
      {"CFOP 6102", NFCe65, cfop("6102"), k725, SIM},
      {"CFOP vazio", NFCe65, cfop(""), k725, SIM},
      {"CFOP incompleto", NFCe65, cfop("510"), k725, SIM},
      {"CFOP de cinco dígitos", NFCe65, cfop("51020"), k725, SIM},
      {"CFOP 5102", NFCe65, cfop("5102"), k725, NAO},
      {"CFOP 5.405", NFCe65, cfop("5.405"), k725, NAO},
      {"CFOP 5949", NFCe65, cfop("5949"), k725, NAO},
      {"CFOP 6102 numa NF-e", NFe55, cfop("6102"), k725, NAO},
      {"item fora do total", NFCe65, [](TNFe& n) { Item(n).Prod.IndTot = TqzdIndicadorTotal::itNaoSomaTotalNFe; },
       "774-Rejeição: NFC-e com indicador de item não participante do total [nItem: 1]", SIM},
      {"veículo novo", NFCe65, [](TNFe& n) { Item(n).Prod.veicProd.chassi = "9BWZZZ377VT004251"; },
       "736-Rejeição: NFC-e com grupo de Veículos novos [nItem: 1]", SIM},
      {"armamento", NFCe65, [](TNFe& n) { Item(n).Prod.arma.New(); },
       "738-Rejeição: NFC-e com grupo de Armamentos [nItem: 1]", SIM},
      {"RECOPI", NFCe65, [](TNFe& n) { Item(n).Prod.nRECOPI = "20250310123456789012"; },
       "348-Rejeição: NFC-e com grupo RECOPI [nItem: 1]", SIM},
      {"diferimento", NFCe65, icms(TCSTIcms::cst51), "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: 1]", SIM},
      {"partilha com CST 10", NFCe65, icms(TCSTIcms::cstPart10),
       "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: 1]", SIM},
      {"partilha com CST 90", NFCe65, icms(TCSTIcms::cstPart90),
       "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: 1]", SIM},
      {"enquadramento do IPI", NFCe65, [](TNFe& n) { Item(n).Imposto.IPI.cEnq = "999"; }, k742, SIM},
      {"IPI de 0,002", NFCe65, [](TNFe& n) { Item(n).Imposto.IPI.vIPI = Currency(0.002); }, k742, SIM},
      {"IPI de 0,001", NFCe65, [](TNFe& n) { Item(n).Imposto.IPI.vIPI = Currency(0.001); }, k742, NAO},
      {"alíquota do IPI negativa", NFCe65, [](TNFe& n) { Item(n).Imposto.IPI.pIPI = Currency(-1); }, k742, SIM},
      {"imposto de importação", NFCe65, [](TNFe& n) { Item(n).Imposto.II.vII = Currency(0.002); }, k743, SIM},
      {"CFOP de importação", NFCe65, cfop("3102"), k743, SIM},
      {"PIS-ST", NFCe65, [](TNFe& n) { Item(n).Imposto.PISST.vPIS = Currency(1); },
       "746-Rejeição: NFC-e com grupo do PIS-ST [nItem: 1]", SIM},
      {"COFINS-ST", NFCe65, [](TNFe& n) { Item(n).Imposto.COFINSST.pCOFINS = Currency(1); },
       "749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: 1]", SIM},
  });
}

// Each item names itself in its findings.
TEST(ValidarRegras, ItemFindingsNameTheirItem) {
  TNFe nfe;
  NFeSemErros(nfe);
  NovoItem(nfe);
  NovoItem(nfe).Prod.NCM = "00";  // a service: exempt
  Item(nfe, 0).Prod.NCM = "6109";
  Item(nfe, 1).Prod.NCM = "";
  TNFeValidarRegras v = ValidadorDeTeste(nfe);
  v.Validar(RecebimentoDeTeste());
  EXPECT_NE(v.Erros.find("\r\n777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]\r\n"
                         "777-Rejeição: Obrigatória a informação do NCM completo [nItem: 2]\r\n"),
            std::string::npos)
      << v.Erros;
  EXPECT_EQ(Ocorrencias(v.Erros, "777-"), 2) << v.Erros;
}

TEST(ValidarRegras, TotalsAgainstTheItems) {
  const auto total = [](Currency TICMSTot::*campo, double d) {
    return [=](TNFe& n) { Mais(n.Total.ICMSTot.*campo, d); };
  };
  // The item becomes a service of the list: its value and PIS/COFINS go to the service totals.
  const auto servico = [](TNFe& n) {
    Item(n).Prod.NCM = "00";
    Item(n).Imposto.ISSQN.cListServ = "01.01";
    n.Emit.IM = "12345";
    TICMSTot& t = n.Total.ICMSTot;
    t.vProd = Currency(0);
    t.vPIS = Currency(0);
    t.vCOFINS = Currency(0);
    n.Total.ISSQNtot.vServ = Currency(20);
    n.Total.ISSQNtot.vPIS = Currency(0.33);
    n.Total.ISSQNtot.vCOFINS = Currency(1.52);
  };
  const auto fora_do_total = [](TNFe& n) { Item(n).Prod.IndTot = TqzdIndicadorTotal::itNaoSomaTotalNFe; };
  const char* k531 = "531-Rejeição: Total da BC ICMS difere do somatório dos itens";
  const char* k564 = "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens";
  const char* k602 = "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS";
  const char* k608 = "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN";
  const char* k609 = "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN";
  Conferir({
      {"BC do ICMS 0,002 acima", NFe55, total(&TICMSTot::vBC, 0.002), k531, SIM},
      {"BC do ICMS 0,001 acima", NFe55, total(&TICMSTot::vBC, 0.001), k531, NAO},
      {"BC do ICMS 0,001 abaixo", NFe55, total(&TICMSTot::vBC, -0.001), k531, NAO},
      {"ICMS", NFe55, total(&TICMSTot::vICMS, -0.002),
       "532-Rejeição: Total do ICMS difere do somatório dos itens", SIM},
      {"ICMS desonerado", NFe55, total(&TICMSTot::vICMSDeson, 0.002),
       "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens", SIM},
      {"BC do ICMS-ST", NFe55, total(&TICMSTot::vBCST, 0.002),
       "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens", SIM},
      {"ICMS-ST", NFCe65, total(&TICMSTot::vST, 0.002), "534-Rejeição: Total do ICMS-ST difere do somatório dos itens",
       SIM},
      {"produtos 0,005 acima", NFe55, total(&TICMSTot::vProd, 0.005), k564, SIM},
      {"frete", NFe55, total(&TICMSTot::vFrete, 0.002), "535-Rejeição: Total do Frete difere do somatório dos itens",
       SIM},
      {"seguro", NFe55, total(&TICMSTot::vSeg, 0.002), "536-Rejeição: Total do Seguro difere do somatório dos itens",
       SIM},
      {"desconto", NFe55, total(&TICMSTot::vDesc, 0.002),
       "537-Rejeição: Total do Desconto difere do somatório dos itens", SIM},
      {"II", NFe55, total(&TICMSTot::vII, 0.002), "601-Rejeição: Total do II difere do somatório dos itens", SIM},
      {"IPI", NFe55, total(&TICMSTot::vIPI, 0.002), "538-Rejeição: Total do IPI difere do somatório dos itens", SIM},
      {"PIS", NFe55, total(&TICMSTot::vPIS, 0.002), k602, SIM},
      {"COFINS", NFe55, total(&TICMSTot::vCOFINS, 0.002),
       "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS", SIM},
      {"outras despesas", NFe55, total(&TICMSTot::vOutro, 0.002),
       "604-Rejeição: Total do vOutro difere do somatório dos itens", SIM},
      {"PIS de serviço", NFe55, [](TNFe& n) { n.Total.ISSQNtot.vPIS = Currency(0.002); }, k608, SIM},
      {"COFINS de serviço", NFe55, [](TNFe& n) { n.Total.ISSQNtot.vCOFINS = Currency(0.002); }, k609, SIM},
      {"FCP", NFCe65, total(&TICMSTot::vFCP, 0.002), "861-Rejeição: Total do FCP difere do somatório dos itens", SIM},
      {"FCP-ST", NFe55, total(&TICMSTot::vFCPST, 0.002),
       "862-Rejeição: Total do FCP ST difere do somatório dos itens", SIM},
      {"FCP-ST numa NFC-e", NFCe65, total(&TICMSTot::vFCPST, 0.002),
       "862-Rejeição: Total do FCP ST difere do somatório dos itens", NAO},
      {"FCP retido", NFe55, total(&TICMSTot::vFCPSTRet, 0.002),
       "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens", SIM},
      {"IPI devolvido", NFe55, total(&TICMSTot::vIPIDevol, 0.002),
       "863-Rejeição: Total do IPI devolvido difere do somatório dos itens", SIM},
      {"IPI devolvido numa NFC-e", NFCe65, total(&TICMSTot::vIPIDevol, 0.002),
       "863-Rejeição: Total do IPI devolvido difere do somatório dos itens", NAO},
      {"tributos aproximados", NFe55, total(&TICMSTot::vTotTrib, 0.002),
       "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens", SIM},
      {"item fora do total (BC)", NFe55, fora_do_total, k531, SIM},
      {"item fora do total (produtos)", NFe55, fora_do_total, k564, SIM},
      {"item fora do total (PIS)", NFe55, fora_do_total, k602, NAO},
      {"serviço (produtos)", NFe55, servico, k564, NAO},
      {"serviço (PIS)", NFe55, servico, k602, NAO},
      {"serviço (PIS de serviço)", NFe55, servico, k608, NAO},
      {"serviço (COFINS de serviço)", NFe55, servico, k609, NAO},
      {"serviço sem PIS de serviço", NFe55,
       [=](TNFe& n) {
         servico(n);
         n.Total.ISSQNtot.vPIS = Currency(0);
       },
       k608, SIM},
      {"serviço em nota de ajuste", NFe55,
       [=](TNFe& n) {
         servico(n);
         n.Ide.finNFe = TqzdFinalidadeNFe::fnAjuste;
         n.Total.ICMSTot.vProd = Currency(20);
       },
       k564, NAO},
  });
}

TEST(ValidarRegras, InterstateOperationInsideTheState) {
  const auto dentro_da_uf = [](TNFe& n) {
    n.Ide.idDest = TqzdDestinoOperacao::doInterestadual;
    n.Entrega.UF = "sp";
  };
  const char* k772 = "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente";
  Conferir({
      {"destino e entrega na UF do emitente", NFe55, dentro_da_uf, k772, SIM},
      {"NFC-e com destino e entrega na UF", NFCe65,
       [=](TNFe& n) {
         dentro_da_uf(n);
         n.Dest.EnderDest.UF = "SP";
       },
       k772, SIM},
      {"entrega em outra UF", NFe55,
       [=](TNFe& n) {
         dentro_da_uf(n);
         n.Entrega.UF = "RJ";
       },
       k772, NAO},
      {"destinatário é o emitente", NFe55,
       [=](TNFe& n) {
         dentro_da_uf(n);
         n.Dest.CNPJCPF = n.Emit.CNPJCPF;
       },
       k772, NAO},
      {"combustível consumido em outra UF", NFe55,
       [=](TNFe& n) {
         dentro_da_uf(n);
         Item(n).Prod.comb.UFcons = " rj ";
       },
       k772, NAO},
      {"combustível consumido na UF", NFe55,
       [=](TNFe& n) {
         dentro_da_uf(n);
         Item(n).Prod.comb.UFcons = "sp";
       },
       k772, SIM},
      {"combustível de outra UF na versão 3.10", NFe55,
       [=](TNFe& n) {
         dentro_da_uf(n);
         n.infNFe.Versao = 3.10;
         Item(n).Prod.comb.UFcons = "RJ";
       },
       k772, SIM},
  });
}

// The document's total is 20.00: the goods, plus what adds to it, less what is taken off.
TEST(ValidarRegras, DocumentTotal) {
  const auto vNF = [](double valor) { return [=](TNFe& n) { n.Total.ICMSTot.vNF = Currency(valor); }; };
  const auto desonerado = [](double total) {
    return [=](TNFe& n) {
      Item(n).Imposto.ICMS.vICMSDeson = Currency(2);
      n.Total.ICMSTot.vICMSDeson = Currency(2);
      n.Total.ICMSTot.vNF = Currency(total);
    };
  };
  const auto icms_st = [](double total) {
    return [=](TNFe& n) {
      TICMS& i = Item(n).Imposto.ICMS;
      i.vBCST = Currency(20);
      i.vICMSST = Currency(3.6);
      n.Total.ICMSTot.vBCST = Currency(20);
      n.Total.ICMSTot.vST = Currency(3.6);
      n.Total.ICMSTot.vNF = Currency(total);
    };
  };
  const auto acrescimos = [](TNFe& n) {
    TDetCollectionItem& d = Item(n);
    TICMSTot& t = n.Total.ICMSTot;
    d.Prod.vFrete = t.vFrete = Currency(1);
    d.Prod.vSeg = t.vSeg = Currency(2);
    d.Prod.vOutro = t.vOutro = Currency(3);
    d.Prod.vDesc = t.vDesc = Currency(4);
    d.Imposto.IPI.vIPI = t.vIPI = Currency(5);
    d.Imposto.II.vII = t.vII = Currency(6);
    d.vIPIDevol = t.vIPIDevol = Currency(7);
    d.Imposto.PISST.vPIS = Currency(8);
    d.Imposto.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
    d.Imposto.COFINSST.vCOFINS = Currency(9);
    d.Imposto.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTCompoe;
    t.vNF = Currency(20 + 1 + 2 + 3 - 4 + 5 + 6 + 7 + 8 + 9);
  };
  const char* k610 = "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.";
  Conferir({
      {"0,005 acima", NFe55, vNF(20.005), k610, NAO},
      {"0,009 abaixo", NFCe65, vNF(19.991), k610, NAO},
      {"0,0091 acima", NFe55, vNF(20.0091), k610, SIM},
      {"0,01 abaixo", NFCe65, vNF(19.99), k610, SIM},
      {"desoneração descontada", NFe55, desonerado(18), k610, NAO},
      {"desoneração somada de volta", NFe55, desonerado(20), k610, NAO},
      {"desoneração pela metade", NFe55, desonerado(19), k610, SIM},
      {"importação", NFe55,
       [](TNFe& n) {
         Item(n).Prod.CFOP = "3102";
         n.Total.ICMSTot.vNF = Currency(25);
       },
       k610, NAO},
      {"ICMS-ST somado", NFe55, icms_st(23.6), k610, NAO},
      {"ICMS-ST esquecido", NFe55, icms_st(20), k610, SIM},
      {"ICMS-ST de veículo por faturamento direto", NFe55,
       [=](TNFe& n) {
         icms_st(20)(n);
         Item(n).Prod.veicProd.tpOP = TqzdTipoOperacao::toFaturamentoDireto;
       },
       k610, NAO},
      {"frete, seguro, outras, desconto, IPI, II, IPI devolvido e ST de PIS e COFINS", NFe55, acrescimos, k610, NAO},
      {"PIS-ST que não compõe o total", NFe55,
       [=](TNFe& n) {
         acrescimos(n);
         Item(n).Imposto.PISST.indSomaPISST = TIndSomaPISST::ispPISSTNaoCompoe;
       },
       k610, SIM},
      {"serviços", NFe55,
       [](TNFe& n) {
         n.Total.ISSQNtot.vServ = Currency(10);
         n.Total.ICMSTot.vNF = Currency(30);
       },
       k610, NAO},
  });
}

TEST(ValidarRegras, Payments) {
  const auto pago = [](double vPag, double vTroco) {
    return [=](TNFe& n) {
      n.pag[0]->vPag = Currency(vPag);
      n.pag.vTroco = Currency(vTroco);
    };
  };
  const auto devolucao = [](TNFe& n) {
    n.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao;
    n.Ide.NFref.New()->refNFe = n.infNFe.ID.substr(3);
  };
  const char* k866 =
      "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota";
  const char* k869 = "869-Rejeição: Valor do troco incorreto";
  const char* k871 = "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento";
  Conferir({
      {"NFC-e 3.10 paga com troco", NFCe65, [](TNFe& n) { n.infNFe.Versao = 3.10; },
       "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal", SIM},
      {"NFC-e 3.10 paga no valor", NFCe65,
       [=](TNFe& n) {
         n.infNFe.Versao = 3.10;
         pago(20, 0)(n);
       },
       "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal", NAO},
      {"NFC-e sem pagamento", NFCe65, [](TNFe& n) { n.pag[0]->tPag = TqzdFormaPagamento::fpSemPagamento; },
       "899-Rejeição: Informado incorretamente o campo meio de pagamento", SIM},
      {"NF-e sem pagamento", NFe55, [](TNFe& n) { n.pag[0]->tPag = TqzdFormaPagamento::fpSemPagamento; },
       "899-Rejeição: Informado incorretamente o campo meio de pagamento", NAO},
      {"NFC-e paga 0,002 a menos", NFCe65, pago(19.998, 0),
       "865-Rejeição: Total dos pagamentos menor que o total da nota", SIM},
      {"NFC-e paga 0,001 a menos", NFCe65, pago(19.999, 0),
       "865-Rejeição: Total dos pagamentos menor que o total da nota", NAO},
      {"NF-e paga a menos", NFe55, pago(19, 0), "865-Rejeição: Total dos pagamentos menor que o total da nota", NAO},
      {"NF-e paga a mais sem troco", NFe55, pago(25, 0), k866, SIM},
      {"NFC-e paga a mais sem troco", NFCe65, pago(50, 0), k866, SIM},
      {"NF-e paga 0,001 a mais sem troco", NFe55, pago(20.001, 0), k866, NAO},
      {"NF-e paga a mais com troco (866)", NFe55, pago(25, 5), k866, NAO},
      {"NF-e paga a mais com troco (869)", NFe55, pago(25, 5), k869, NAO},
      {"troco a menos", NFCe65, pago(50, 29.99), k869, SIM},
      {"troco a mais", NFe55, pago(25, 5.002), k869, SIM},
      {"nota de ajuste paga a mais", NFe55,
       [=](TNFe& n) {
         pago(25, 0)(n);
         n.Ide.finNFe = TqzdFinalidadeNFe::fnAjuste;
       },
       k866, NAO},
      {"devolução sem pagamento", NFe55,
       [=](TNFe& n) {
         devolucao(n);
         n.pag[0]->tPag = TqzdFormaPagamento::fpSemPagamento;
       },
       k871, NAO},
      {"devolução paga na versão 3.10", NFe55,
       [=](TNFe& n) {
         devolucao(n);
         n.infNFe.Versao = 3.10;
       },
       k871, NAO},
  });

  // A devolution with two payments other than "no payment": one finding each.
  TNFe nfe;
  NFeSemErros(nfe);
  devolucao(nfe);
  nfe.pag.New()->tPag = TqzdFormaPagamento::fpDinheiro;
  TNFeValidarRegras v = ValidadorDeTeste(nfe);
  v.Validar(RecebimentoDeTeste());
  EXPECT_EQ(Ocorrencias(v.Erros, std::string(k871) + "\r\n"), 2) << v.Erros;
}

// Documents issued by other systems, read from their XML and checked one minute after their
// issue by a component of their own state, environment and emission form.
TEST(ValidarRegras, SamplesFromOtherSystems) {
  struct Amostra {
    const char* arquivo;
    const char* erros;
  } amostras[] = {
      // An authorised NF-e of layout 4.00 and one of 3.10 (which has no payment group).
      {"nfe/sped-nfe/nfe_layout4.xml", ""},
      {"nfe/sped-da/mod55-nfe.xml", ""},
      // Anonymised: the key begins with 94 (no state), and the issuer's and the carrier's SP
      // state registrations fail their check digits.
      {"nfe/sped-da/nfe_2025_anonimizada.xml",
       "Erro(s) nas Regras de negócios da NF-e: 69916\r\n"
       "253-Rejeição: Digito Verificador da chave de acesso composta inválida\r\n"
       "209-Rejeição: IE do emitente inválida \r\n"
       "544-Rejeição: IE do Transportador inválida\r\n"},
      // An offline NFC-e whose random code is its number, whose key's check digit is 9 where
      // 8 is due, with the taxable event in Mato Grosso (5108402) for an issuer in Bahia whose
      // own city code and state registration are made up, that entered contingency seven hours
      // after issuing, and whose second item has no GTIN.
      {"nfe/sped-nfe/nfce_com_qrcode.xml",
       "Erro(s) nas Regras de negócios da NF-e: 165439\r\n"
       "897-Rejeição: Código numérico em formato inválido \r\n"
       "253-Rejeição: Digito Verificador da chave de acesso composta inválida\r\n"
       "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente\r\n"
       "558-Rejeição: Data de entrada em contingência posterior a data de recebimento\r\n"
       "272-Rejeição: Código Município do Emitente: dígito inválido\r\n"
       "209-Rejeição: IE do emitente inválida \r\n"
       "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: 2]\r\n"},
      // An NFC-e to a company that is an ICMS contributor with its state registration.
      {"nfe/sped-da/nfce112.xml",
       "Erro(s) nas Regras de negócios da NF-e: 1305\r\n"
       "789-Rejeição: NFC-e para destinatário contribuinte de ICMS\r\n"
       "729-Rejeição: NFC-e com informação da IE do destinatário\r\n"},
  };
  for (const Amostra& a : amostras) {
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = orvo::testing::ReadFileBytes(orvo::testing::SharedDataDir() / "samples" / a.arquivo);
    ASSERT_TRUE(leitor.LerXml()) << a.arquivo;
    TNFeValidarRegras v(&nfe);
    v.Ambiente = nfe.Ide.tpAmb;
    v.tpEmis = static_cast<int>(nfe.Ide.tpEmis) + 1;
    v.CodigoUF = nfe.Ide.cUF;
    EXPECT_EQ(v.Validar(rtl::IncMinute(nfe.Ide.dEmi, 1)), a.erros[0] == '\0') << a.arquivo;
    EXPECT_EQ(v.Erros, a.erros) << a.arquivo;
  }
}
}  // namespace
}  // namespace orvo::nfe
