// monitor/nfse/cidades_leiautes_proprios_b_test_support.h — more cities of the local homologation
// service whose providers speak a layout of their own, each in a municipality of Amapá the built-in
// table serves with no provider, its section in the service's table naming the provider, the version
// and the addresses (what a shop there writes into its own table file): the rows, their example RPS,
// and the cities the service starts (tests/sefaz_teste.cpp), each keeping what it issued in its
// records folder under sefaz-teste/. Included by cidades_homologacao_nfse_test_support.h after the
// row's type.
#pragma once
#include <deque>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/providers/assessorpublico/cidade_assessorpublico_test_support.h"
#include "nfse/providers/ctaconsult/cidade_ctaconsult_test_support.h"
#include "nfse/providers/egoverneiss/cidade_egoverneiss_test_support.h"
#include "nfse/providers/geisweb/cidade_geisweb_test_support.h"
#include "nfse/providers/giap/cidade_giap_test_support.h"
#include "nfse/providers/hm2/cidade_hm2_test_support.h"
#include "nfse/providers/rlz/cidade_rlz_test_support.h"
#include "monitor/nfse/formulario_nfse_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// An RPS of the test company in the AssessorPublico city of the service (Serra do Navio/AP): the
// web-service login the city gave it, the issuer known by its municipal registration, a person
// taker, the service and both parties in Serra do Navio, the ISS at 2 %.
inline std::string FormularioAssessorPublico() {
  using C = nfse::teste::CidadeAssessorPublicoDeTeste;
  return std::string("[ide]\r\nNumero=441\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n") +
         "UsuarioWeb=" + C::kUsuario + "\r\nSenhaWeb=" + C::kSenha + "\r\n" +
         "[pre]\r\nCnpj=11222333000181\r\nIM=" + C::kInscricao +
         "\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
         "Bairro=Centro\r\nCodMun=1600055\r\nxMun=Serra do Navio\r\nUF=AP\r\nCEP=68948-000\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
         "CodMun=1600055\r\nxMun=Serra do Navio\r\nUF=AP\r\nCEP=68948100\r\nEmail=maria@teste.com.br\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=1600055\r\n"
         "BaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

// An RPS of the test company in the eGoverneISS city of the service (Amapa/AP): a person taker, the
// service and both parties in Amapa, the ISS at 2 %, the additional information the layout carries.
inline std::string FormularioeGoverneISS() {
  return "[ide]\r\nNumero=442\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 61\r\n"
         "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
         "Bairro=Centro\r\nCodMun=1600105\r\nxMun=Amapa\r\nUF=AP\r\nCEP=68950-000\r\nEmail=loja@teste.com.br\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
         "CodMun=1600105\r\nxMun=Amapa\r\nUF=AP\r\nCEP=68950100\r\nFone=96988887777\r\nEmail=maria@teste.com.br\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=1600105\r\n"
         "BaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

// An RPS of the test company in the GeisWeb city of the service (Pedra Branca do Amapari/AP): a
// person taker without telephone or e-mail (GeisWeb's batch schema has no place for them), the
// service and both parties there, the ISS at 2 %.
inline std::string FormularioGeisWeb() {
  return "[ide]\r\nNumero=443\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n"
         "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
         "Bairro=Centro\r\nCodMun=1600154\r\nxMun=Pedra Branca do Amapari\r\nUF=AP\r\nCEP=68945-000\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
         "CodMun=1600154\r\nxMun=Pedra Branca do Amapari\r\nUF=AP\r\nCEP=68945100\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=1600154\r\n"
         "BaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

// An RPS of the test company in the RLZ city of the service (Jales/SP, RLZ's own layout 1.00): the
// issuer the city knows, a person taker without telephone (the layout takes 8 digits of it), the
// service and both parties in Jales, the ISS at 2 %, the remarks the layout carries.
inline std::string FormularioRLZ() {
  using C = nfse::teste::CidadeRLZDeTeste;
  return std::string("[ide]\r\nNumero=445\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n") +
         "OutrasInformacoes=Pedido 63\r\n[pre]\r\nCnpj=" + C::kCnpj + "\r\nIM=" + C::kInscricao +
         "\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\nBairro=Centro\r\nCodMun=" +
         C::kCodigoMunicipio + "\r\nxMun=Jales\r\nUF=SP\r\nCEP=15700-000\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
         "CodMun=" + C::kCodigoMunicipio + "\r\nxMun=Jales\r\nUF=SP\r\nCEP=15700100\r\nEmail=maria@teste.com.br\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=" +
         C::kCodigoMunicipio + "\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

// An RPS of the test company in the HM2 city of the service (Araripina/PE, ABRASF 2.03 over REST):
// Jundiai's RPS with the service and both parties in Araripina.
inline std::string FormularioHM2() {
  std::string f = kFormularioGiss;
  f = std::regex_replace(f, std::regex("CodMun=3525904"),
                         std::string("CodMun=") + nfse::teste::CidadeHM2DeTeste::kCodigoMunicipio);
  f = std::regex_replace(f, std::regex("xMun=Jundiai\r\nUF=SP"), "xMun=Araripina\r\nUF=PE");
  // HM2 closes the service with the national tax code.
  return std::regex_replace(f, std::regex("\\[ser\\]\r\n"), "[ser]\r\ncTribNac=010701\r\n");
}

// An RPS of the test company in the CTAConsult city of the service (Tartarugalzinho/AP): the issuer
// the city knows, its telephone with the area code (the layout writes the two apart and requires
// them of the issuer), a person taker with hers, the service's nine-digit activity, the service
// and both parties in Tartarugalzinho, the ISS at 2 %.
inline std::string FormularioCTAConsult() {
  using C = nfse::teste::CidadeCTAConsultDeTeste;
  const std::string codigo = C::kCodigoMunicipio;
  return std::string("[ide]\r\nNumero=446\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n") +
         "[pre]\r\nCnpj=" + C::kCnpj + "\r\nIM=" + C::kInscricao +
         "\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\nBairro=Centro\r\nCodMun=" + codigo +
         "\r\nxMun=Tartarugalzinho\r\nUF=AP\r\nCEP=68990000\r\nFone=(96) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
         "CodMun=" + codigo + "\r\nxMun=Tartarugalzinho\r\nUF=AP\r\nCEP=68990100\r\nFone=96988887777\r\n"
         "Email=maria@teste.com.br\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodigoCnae=620150100\r\n"
         "CodMun=" + codigo + "\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

// The cities of Giap's system: Giap's own layout 1.00, its ABRASF 1.00 layout 1.01, and Intertec
// (Giap's system under another name), each in a municipality of its own.
struct CidadeGiapDaHomologacao {
  const char* provedor;  // the provider's name in the municipality table
  const char* versao;
  const char* codigo;
  const char* nome;      // the municipality's name, without its state
  const char* registros; // the records folder under sefaz-teste/
};
inline constexpr CidadeGiapDaHomologacao kCidadesGiap[] = {
    {"Giap", "1.00", "1600204", "Calcoene", "nfse-giap100"},
    {"Giap", "1.01", "1600212", "Cutias", "nfse-giap101"},
    {"Intertec", "1.00", "1600238", "Ferreira Gomes", "nfse-intertec"},
};

// An RPS of the test company in a Giap city of the service: its registration the one the city
// knows, a person taker without e-mail (the layout takes 14 characters of it), the service and
// both parties in the municipality, the ISS at 2 %, the remarks the layout carries.
inline std::string FormularioGiap(const CidadeGiapDaHomologacao& c) {
  const std::string codigo = c.codigo, nome = c.nome;
  return "[ide]\r\nNumero=444\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 62\r\n"
         "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
         "Bairro=Centro\r\nCodMun=" + codigo + "\r\nxMun=" + nome + "\r\nUF=AP\r\nCEP=68960-000\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
         "CodMun=" + codigo + "\r\nxMun=" + nome + "\r\nUF=AP\r\nCEP=68960100\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=" + codigo + "\r\n"
         "BaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

inline std::vector<CidadeNFSeDaHomologacao> CidadesLeiautesPropriosB() {
  using nfse::TnfseProvedor;
  using nfse::TVersaoNFSe;
  // AssessorPublico: the asynchronous batch only, asked for by its number after the send; a wrong
  // login and a note out of the layout refused as "INCONSISTENCIA" (AssessorPublico publishes no
  // schema: the city checks the layout's elements, sizes and forms).
  CidadeNFSeDaHomologacao assessor{TnfseProvedor::proAssessorPublico, TVersaoNFSe::ve100, false,
                                   nfse::teste::CidadeAssessorPublicoDeTeste::kCodigoMunicipio, "Serra do Navio/AP",
                                   "nfse-assessorpublico-exemplo.ini", "nfse-assessorpublico", "1",
                                   nfse::teste::CidadeAssessorPublicoDeTeste::kRpsJaInformado};
  // eGoverneISS: one note at a time, and the asynchronous batch asked for by the code its send
  // answered, each answered with the note's number and authenticator (no NFS-e document); the
  // issuer's access key in the settings, in every message; eGoverneISS publishes no
  // schema: the city checks the layout's elements, sizes and forms (the additional information up
  // to 2,300 characters).
  CidadeNFSeDaHomologacao egoverne{TnfseProvedor::proeGoverneISS, TVersaoNFSe::ve100, false,
                                   nfse::teste::CidadeeGoverneISSDeTeste::kCodigoMunicipio, "Amapa/AP",
                                   "nfse-egoverneiss-exemplo.ini", "nfse-egoverneiss", "01",
                                   nfse::teste::CidadeeGoverneISSDeTeste::kRpsJaInformado};
  egoverne.chaveAcesso = nfse::teste::CidadeeGoverneISSDeTeste::kChaveAcesso;
  egoverne.semDocumentoNoEnvio = true;
  egoverne.chaveAlemDoLeiaute = "OutrasInformacoes";
  egoverne.tamanhoAlemDoLeiaute = 2400;
  // GeisWeb: the synchronous batch of signed RPS, each answered with its NFS-e, checked against
  // GeisWeb's published schema; the description longer than the layout's 1,500 characters refused.
  // (Pending through the program: the component does not resolve the signature schema its send
  // schema imports by web address.)
  CidadeNFSeDaHomologacao geisweb{TnfseProvedor::proGeisWeb, TVersaoNFSe::ve100, false,
                                  nfse::teste::CidadeGeisWebDeTeste::kCodigoMunicipio, "Pedra Branca do Amapari/AP",
                                  "nfse-geisweb-exemplo.ini", "nfse-geisweb", "0",
                                  nfse::teste::CidadeGeisWebDeTeste::kRpsJaInformado};
  // RLZ's own layout: one note per call, answered at once with its number; the issuer's access key
  // in the settings, in every note; the service's description beyond the layout's 320 characters
  // refused. The layout carries no RPS number: each send is a new note.
  CidadeNFSeDaHomologacao rlz{TnfseProvedor::proRLZ, TVersaoNFSe::ve100, false,
                              nfse::teste::CidadeRLZDeTeste::kCodigoMunicipio, "Jales/SP", "nfse-rlz100-exemplo.ini",
                              "nfse-rlz100", "0", ""};
  rlz.chaveAcesso = nfse::teste::CidadeRLZDeTeste::kChaveAcesso;
  rlz.semNumeroDoRps = true;
  rlz.tamanhoAlemDoLeiaute = 321;
  // HM2: the asynchronous batch of one signed RPS, answered at once with its national NFS-e (HM2
  // offers no batch query), checked against the ABRASF 2.03 model once HM2's own closing of the
  // service is checked; the description beyond the model's 2,000 characters refused.
  CidadeNFSeDaHomologacao hm2{TnfseProvedor::proHM2, TVersaoNFSe::ve100, false,
                              nfse::teste::CidadeHM2DeTeste::kCodigoMunicipio, "Araripina/PE", "nfse-hm2-exemplo.ini",
                              "nfse-hm2", "1", nfse::teste::CidadeHM2DeTeste::kRpsJaInformado};
  // CTAConsult: one note per call, answered at once with its number and security key (no NFS-e
  // document), checked against CTAConsult's published schema; the issuer's token in the settings,
  // in every note. The layout carries no RPS number: each send is a new note. The layout gives the
  // descriptions no size: an issuer the token is not of is refused instead.
  CidadeNFSeDaHomologacao ctaconsult{TnfseProvedor::proCTAConsult, TVersaoNFSe::ve100, false,
                                     nfse::teste::CidadeCTAConsultDeTeste::kCodigoMunicipio, "Tartarugalzinho/AP",
                                     "nfse-ctaconsult-exemplo.ini", "nfse-ctaconsult", "0", ""};
  ctaconsult.chaveAutoriz = nfse::teste::CidadeCTAConsultDeTeste::kToken;
  ctaconsult.semDocumentoNoEnvio = true;
  ctaconsult.semNumeroDoRps = true;
  ctaconsult.chaveAlemDoLeiaute = "IM";
  ctaconsult.valorRecusado = "654321";
  std::vector<CidadeNFSeDaHomologacao> cidades{assessor, egoverne, geisweb, rlz, hm2, ctaconsult};
  // Giap's system: the asynchronous batch, each RPS answered at once with its note (Giap offers
  // no batch query); the issuer's authorisation key in the settings, in the two headers of every
  // request. The 1.00 layout has no published schema: the city checks its elements, sizes and
  // forms (the description up to 4,000 characters); the 1.01 batch is checked against Ginfes's v03
  // schema (the description up to 2,000).
  static std::deque<std::string> textos;  // the names composed here, kept as long as the rows
  for (const CidadeGiapDaHomologacao& c : kCidadesGiap) {
    CidadeNFSeDaHomologacao giap{std::string_view(c.provedor) == "Intertec" ? TnfseProvedor::proIntertec
                                                                            : TnfseProvedor::proGiap,
                                 std::string_view(c.versao) == "1.01" ? TVersaoNFSe::ve101 : TVersaoNFSe::ve100,
                                 false, c.codigo, textos.emplace_back(std::string(c.nome) + "/AP").c_str(),
                                 textos.emplace_back(std::string(c.registros) + "-exemplo.ini").c_str(), c.registros,
                                 "1", nfse::teste::CidadeGiapDeTeste::kRpsJaInformado};
    giap.chaveAutoriz = nfse::teste::CidadeGiapDeTeste::kChaveAutorizacao;
    if (std::string_view(c.versao) == "1.00") giap.tamanhoAlemDoLeiaute = 4100;
    cidades.push_back(giap);
  }
  return cidades;
}

// The cities of these rows as the service runs them, each keeping what it issued in its records
// folder under APasta, with its example RPS there; their sections appended to the table ATabela.
class CidadesLeiautesPropriosBDeTeste {
 public:
  CidadesLeiautesPropriosBDeTeste(const std::filesystem::path& APasta, const std::filesystem::path& ATabela)
      : FAssessor(APasta / "nfse-assessorpublico"), FeGoverne(APasta / "nfse-egoverneiss"),
        FGeisWeb(APasta / "nfse-geisweb"), FRLZ(APasta / "nfse-rlz100"), FHM2(APasta / "nfse-hm2"),
        FCTAConsult(APasta / "nfse-ctaconsult") {
    // A city kept to its last requests, its section appended to the table, its example RPS beside.
    const auto acrescentar = [&](nfse::teste::PrefeituraDeTeste& prefeitura, const nfse::teste::TabelaMunicipal& tabela,
                                 const std::string& exemplo, const std::string& formulario) {
      prefeitura.GuardarUltimas(100);
      orvo::testing::WriteFileBytes(
          ATabela, orvo::testing::ReadFileBytes(ATabela) + nfse::teste::TextoDaTabelaMunicipal(tabela));
      orvo::testing::WriteFileBytes(APasta / exemplo, formulario);
    };
    acrescentar(FAssessor.Prefeitura(), FAssessor.Tabela(), "nfse-assessorpublico-exemplo.ini",
                FormularioAssessorPublico());
    acrescentar(FeGoverne.Prefeitura(), FeGoverne.Tabela(), "nfse-egoverneiss-exemplo.ini", FormularioeGoverneISS());
    acrescentar(FGeisWeb.Prefeitura(), FGeisWeb.Tabela(), "nfse-geisweb-exemplo.ini", FormularioGeisWeb());
    acrescentar(FRLZ.Prefeitura(), FRLZ.Tabela(), "nfse-rlz100-exemplo.ini", FormularioRLZ());
    acrescentar(FHM2.Prefeitura(), FHM2.Tabela(), "nfse-hm2-exemplo.ini", FormularioHM2());
    acrescentar(FCTAConsult.Prefeitura(), FCTAConsult.Tabela(), "nfse-ctaconsult-exemplo.ini", FormularioCTAConsult());
    for (const CidadeGiapDaHomologacao& c : kCidadesGiap) {
      auto& cidade = FGiap.emplace_back(c.provedor, c.versao, c.codigo, c.nome, APasta / c.registros);
      acrescentar(cidade.Prefeitura(), cidade.Tabela(), std::string(c.registros) + "-exemplo.ini", FormularioGiap(c));
    }
  }

 private:
  nfse::teste::CidadeAssessorPublicoDeTeste FAssessor;
  nfse::teste::CidadeeGoverneISSDeTeste FeGoverne;
  nfse::teste::CidadeGeisWebDeTeste FGeisWeb;
  nfse::teste::CidadeRLZDeTeste FRLZ;
  nfse::teste::CidadeHM2DeTeste FHM2;
  nfse::teste::CidadeCTAConsultDeTeste FCTAConsult;
  std::deque<nfse::teste::CidadeGiapDeTeste> FGiap;
};

}  // namespace orvo::monitor::teste
