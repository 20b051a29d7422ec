// monitor/nfse/cidades_leiautes_proprios_test_support.h — the cities of the local homologation
// service whose providers speak a layout of their own (XML, JSON or fixed-width files of their
// own, not ABRASF), one row per provider-version: each city sits in its provider's folder
// (nfse/providers/<provider>/cidade_<provider>_test_support.h) and is started by the service
// (tests/sefaz_teste.cpp). Included by cidades_homologacao_nfse_test_support.h after the row's type.
#pragma once
#include <cctype>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/providers/agili/cidade_agili_test_support.h"
#include "nfse/providers/aspec/cidade_aspec_test_support.h"
#include "nfse/providers/bauhaus/cidade_bauhaus_test_support.h"
#include "nfse/providers/eiss/cidade_eiss_test_support.h"
#include "nfse/providers/equiplano/cidade_equiplano_test_support.h"
#include "nfse/providers/ipm/cidade_ipm_test_support.h"
#include "nfse/providers/isscambe/cidade_isscambe_test_support.h"
#include "nfse/providers/issdsf/cidade_issdsf_test_support.h"
#include "nfse/providers/isslencois/cidade_isslencois_test_support.h"
#include "nfse/providers/webfisco/cidade_webfisco_test_support.h"

namespace orvo::monitor::teste {

// An RPS of the IPM 1.00 city of the service (Maripa/PR): the issuer the city knows, its
// web-service login (the city's test login) in the form, the service and both parties in Bom
// Despacho, the ISS at 2 %.
inline constexpr const char* kFormularioIpm100 =
    "[ide]\r\nNumero=423\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 58\r\n"
    "UsuarioWeb=11222333000181\r\nSenhaWeb=ipm-homologacao-5c1e\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=4115358\r\nxMun=Maripa\r\nUF=PR\r\nCEP=85955-000\r\n"
    "Fone=(37) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
    "Bairro=Centro\r\nCodMun=4115358\r\nxMun=Maripa\r\nUF=PR\r\nCEP=85955100\r\nFone=37988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\n"
    "CodMun=4115358\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// An RPS of the Equiplano city of the service (Alvorada do Sul/PR): the issuer the city knows, a
// CNPJ taker, the service in Alvorada do Sul, the ISS at 2 %.
inline constexpr const char* kFormularioEquiplano =
    "[ide]\r\nNumero=427\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
    "Bairro=Centro\r\nCodMun=4100806\r\nxMun=Alvorada do Sul\r\nUF=PR\r\nCEP=86250-000\r\n"
    "[tom]\r\nCnpjCpf=12345678000195\r\nRazao=Cliente A & B Ltda\r\nEnder=Rua das Flores\r\nNumero=20\r\n"
    "Bairro=Centro\r\nCodMun=4100806\r\nxMun=Alvorada do Sul\r\nUF=PR\r\nCEP=86250100\r\nFone=4333334444\r\n"
    "Email=cliente@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=01.07\r\n"
    "CodMun=4100806\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// An RPS of the Agili city of the service (Nova Monte Verde/MT): the issuer the city registered, a
// person taker, the service and both parties in Nova Monte Verde, the ISS at 2 %, the remarks the
// layout carries.
inline std::string FormularioAgili() {
  using C = nfse::teste::CidadeAgiliDeTeste;
  const std::string mun = std::string("CodMun=") + C::kCodigoMunicipio + "\r\nxMun=" + C::kNome + "\r\nUF=MT\r\n";
  return std::string("[ide]\r\nNumero=447\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n") +
         "OutrasInformacoes=Pedido 64\r\n[pre]\r\nCnpj=" + C::kCnpj + "\r\nIM=" + C::kInscricao +
         "\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\nBairro=Centro\r\n" + mun +
         "CEP=78593-000\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n" +
         mun + "CEP=78593100\r\nEmail=maria@teste.com.br\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=" + C::kCodigoMunicipio +
         "\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

// The municipality of the IPM 1.00 city: Maripa/PR (TOM 5487).
inline constexpr nfse::teste::CidadeIpmDeTeste::Municipio kMunicipioIpm100 = {"4115358", "5487", "Maripa", "PR"};

// The cities of ISSDSF's own layout (ISSDSF and ISSCampinas 1.00): municipalities the built-in
// table gives each provider (Teresina ISSDSF, Campinas ISSCampinas), at version 1.00.
inline const std::vector<nfse::teste::CidadeISSDSFDeTeste::Municipio>& MunicipiosISSDSF() {
  static const std::vector<nfse::teste::CidadeISSDSFDeTeste::Municipio> m = {
      {"ISSDSF", "2211001", "1219", "Teresina", "PI"}, {"ISSCampinas", "3509502", "6291", "Campinas", "SP"}};
  return m;
}
// The folder under sefaz-teste/ where an ISSDSF-layout city keeps what it issued ("nfse-issdsf100").
inline std::string RegistrosISSDSF(const nfse::teste::CidadeISSDSFDeTeste::Municipio& m) {
  std::string nome = "nfse-";
  for (const char c : m.provedor) nome += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return nome + "100";
}
// An RPS of an ISSDSF-layout city: the issuer the city knows, the layout's series "NF", a CPF taker,
// the service and both parties in the city, the ISS at 2 %.
inline std::string FormularioISSDSF(const nfse::teste::CidadeISSDSFDeTeste::Municipio& m) {
  const std::string mun = "CodMun=" + m.codigoIBGE + "\r\nxMun=" + m.nome + "\r\nUF=" + m.uf + "\r\n";
  return "[ide]\r\nNumero=428\r\nSerie=NF\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 60\r\n"
         "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
         "Numero=10\r\nBairro=Centro\r\n" + mun + "CEP=49000-000\r\nFone=(79) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
         "Bairro=Centro\r\n" + mun + "CEP=49000100\r\nFone=7933334444\r\nEmail=maria@teste.com.br\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=" + m.codigoIBGE +
         "\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

// The ISSLencois city: Boquim/SE, which the built-in table serves with no provider.
inline const nfse::teste::CidadeISSLencoisDeTeste::Municipio kMunicipioISSLencois = {"2800670", "Boquim", "SE"};
// An RPS of the ISSLencois city: the issuer's registration and the web-service password the city
// gave it, a CPF taker, the service and both parties in Boquim.
inline std::string FormularioISSLencois() {
  return std::string("[ide]\r\nNumero=429\r\nSerie=A\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n") +
         "SenhaWeb=" + nfse::teste::CidadeISSLencoisDeTeste::kSenha + "\r\n"
         "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
         "Bairro=Centro\r\nCodMun=2800670\r\nxMun=Boquim\r\nUF=SE\r\nCEP=49360-000\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
         "Bairro=Centro\r\nCodMun=2800670\r\nxMun=Boquim\r\nUF=SE\r\nCEP=49360100\r\nEmail=maria@teste.com.br\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=2800670\r\n"
         "BaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

// The ISSCambe city: Barra dos Coqueiros/SE, which the built-in table serves with no provider.
inline const nfse::teste::CidadeISSCambeDeTeste::Municipio kMunicipioISSCambe = {"2800605", "Barra dos Coqueiros",
                                                                                "SE"};
// An RPS of the ISSCambe city: the web-service login the city gave the issuer, its registration, a
// CPF taker, the service and both parties in Barra dos Coqueiros.
inline std::string FormularioISSCambe() {
  return std::string("[ide]\r\nNumero=430\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n") +
         "UsuarioWeb=" + nfse::teste::CidadeISSCambeDeTeste::kUsuario + "\r\nSenhaWeb=" +
         nfse::teste::CidadeISSCambeDeTeste::kSenha + "\r\n"
         "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
         "Bairro=Centro\r\nCodMun=2800605\r\nxMun=Barra dos Coqueiros\r\nUF=SE\r\nCEP=49140-000\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
         "Bairro=Centro\r\nCodMun=2800605\r\nxMun=Barra dos Coqueiros\r\nUF=SE\r\nCEP=49140100\r\n"
         "Email=maria@teste.com.br\r\n"
         "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=2800605\r\n"
         "BaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
}

inline std::vector<CidadeNFSeDaHomologacao> CidadesLeiautesProprios() {
  using nfse::TnfseProvedor;
  using nfse::TVersaoNFSe;
  // Barueri: the remittance of an RPS is identified by its number (the form names no remittance),
  // so the same RPS again comes in a remittance identified as one taken before, which the city
  // refuses ("102"; an RPS issued before in a remittance of its own comes back with "205"). The
  // remittance file's fields are cut to their widths: the city refuses an issuer it does not know
  // by its municipal registration instead ("101").
  CidadeNFSeDaHomologacao barueri{TnfseProvedor::proISSBarueri, TVersaoNFSe::ve100, false, "3505708", "Barueri/SP",
                                  "nfse-barueri-exemplo.ini", "nfse-barueri", "1", "102"};
  barueri.chaveAlemDoLeiaute = "IM";
  barueri.valorRecusado = "7654321";
  // Bauhaus and Aspec give no size to the members they take: the city refuses an issuer it does
  // not know (Bauhaus by the municipal registration, Aspec by the document).
  CidadeNFSeDaHomologacao bauhaus{TnfseProvedor::proBauhaus, TVersaoNFSe::ve100, false, "1506138", "Redencao/PA",
                                  "nfse-bauhaus-exemplo.ini", "nfse-bauhaus", "0", "042"};
  bauhaus.chaveAutoriz = nfse::teste::CidadeBauhausDeTeste::kChaveAutorizacao;
  bauhaus.semDocumentoNoEnvio = true;
  bauhaus.chaveAlemDoLeiaute = "IM";
  bauhaus.valorRecusado = "11.111-1";
  // Aspec: the table names no municipality; Rondonópolis/MT, which the table serves with no
  // provider, names Aspec in the service's table file.
  CidadeNFSeDaHomologacao aspec{TnfseProvedor::proAspec, TVersaoNFSe::ve100, false, "5107602", "Rondonopolis/MT",
                                "nfse-aspec-exemplo.ini", "nfse-aspec", "0", "enviado"};
  aspec.chaveAcesso = nfse::teste::CidadeAspecDeTeste::kChaveAcesso;
  aspec.semDocumentoNoEnvio = true;
  aspec.chaveAlemDoLeiaute = "Cnpj";
  aspec.valorRecusado = "12.345.678/0001-95";
  // eISS: the table names no municipality; Presidente Prudente/SP, which the table serves with no
  // provider, names eISS in the service's table file.
  CidadeNFSeDaHomologacao eiss{TnfseProvedor::proeISS, TVersaoNFSe::ve100, false, "3541406",
                               "Presidente Prudente/SP", "nfse-eiss-exemplo.ini", "nfse-eiss", "1", "já importada"};
  eiss.chaveAcesso = nfse::teste::CidadeeISSDeTeste::kChaveAcesso;
  // eISS answers an import it took with an empty object and offers no query; its layout gives no
  // size to the members it takes: the city refuses a note of an issuer of another municipality.
  eiss.semNotaNaResposta = true;
  eiss.chaveAlemDoLeiaute = "CodMun";
  eiss.valorRecusado = "3550308";
  // WebFisco: the send answers "OK" alone, the note comes from the query by RPS, which carries the
  // web-service login of the form and the city hall's CNPJ of the settings.
  CidadeNFSeDaHomologacao webfisco{TnfseProvedor::proWebFisco, TVersaoNFSe::ve100, false, "3505302",
                                   "Barra Bonita/SP", "nfse-webfisco-exemplo.ini", "nfse-webfisco", "0", "ja enviado"};
  webfisco.cnpjPrefeitura = nfse::teste::CidadeWebFiscoDeTeste::kCnpjPrefeitura;
  webfisco.loginSoNaConsulta = true;
  // The same service for WebFisco's 1.01 list and Facundo's and FGMaiss's municipalities: the same
  // roads.
  std::vector<CidadeNFSeDaHomologacao> cidades{webfisco};
  for (const CidadeWebFiscoExtra& c : kCidadesWebFiscoExtras) {
    CidadeNFSeDaHomologacao extra = webfisco;
    extra.provedor = nfse::ProvedorPorNome(c.provedor);
    extra.versao = std::string_view(c.versao) == "1.01" ? TVersaoNFSe::ve101 : TVersaoNFSe::ve100;
    extra.codigoIBGE = c.codigo;
    extra.nome = c.nomeUF;
    extra.exemplo = c.exemplo;
    extra.registros = c.pasta;
    cidades.push_back(extra);
  }
  // ISSDSF's own layout (ISSDSF and ISSCampinas 1.00): the synchronous batch, whose reply names the
  // NFS-e by its keys (number, verification code) without its document, and the asynchronous batch,
  // asked for by its protocol and its number; the city refuses an issuer it does not know by its
  // municipal registration.
  static std::deque<std::string> textos;  // the names composed here, kept as long as the rows
  for (const nfse::teste::CidadeISSDSFDeTeste::Municipio& m : MunicipiosISSDSF()) {
    CidadeNFSeDaHomologacao c{nfse::ProvedorPorNome(m.provedor), TVersaoNFSe::ve100, false, m.codigoIBGE.c_str(),
                              textos.emplace_back(m.nome + "/" + m.uf).c_str(),
                              textos.emplace_back(RegistrosISSDSF(m) + "-exemplo.ini").c_str(),
                              textos.emplace_back(RegistrosISSDSF(m)).c_str(), "01",
                              nfse::teste::CidadeISSDSFDeTeste::kRpsJaInformado};
    c.semDocumentoNoEnvio = true;
    c.chaveAlemDoLeiaute = "IM";
    c.valorRecusado = "654321";
    cidades.push_back(c);
  }
  // ISSLencois: one note per call (the unit send), returned in the reply; the description longer
  // than the 1,000 characters the layout takes is refused. (The component validates the note with a
  // schema the shared data does not hold, so the program test names the row pending.)
  CidadeNFSeDaHomologacao lencois{nfse::TnfseProvedor::proISSLencois, TVersaoNFSe::ve100, false,
                                  kMunicipioISSLencois.codigoIBGE.c_str(), "Boquim/SE", "nfse-isslencois-exemplo.ini",
                                  "nfse-isslencois", "0", nfse::teste::CidadeISSLencoisDeTeste::kRpsJaInformado};
  lencois.tamanhoAlemDoLeiaute = 1001;
  cidades.push_back(lencois);
  // ISSCambe: one note per call (the unit send), its mirror in the reply; the description longer
  // than the 1,400 characters the layout takes is refused.
  CidadeNFSeDaHomologacao cambe{nfse::TnfseProvedor::proISSCambe, TVersaoNFSe::ve100, false,
                                kMunicipioISSCambe.codigoIBGE.c_str(), "Barra dos Coqueiros/SE", "nfse-isscambe-exemplo.ini",
                                "nfse-isscambe", "0", nfse::teste::CidadeISSCambeDeTeste::kRpsJaInformado};
  cambe.tamanhoAlemDoLeiaute = 1401;
  cidades.push_back(cambe);
  // Agili: one RPS alone, issued at once and answered with its note (the layout's batch takes two
  // RPS at least, which a command never holds), checked against Agili's published schema; the
  // managing unit and the issuer's digital key in the settings.
  CidadeNFSeDaHomologacao agili{TnfseProvedor::proAgili, TVersaoNFSe::ve100, false,
                                nfse::teste::CidadeAgiliDeTeste::kCodigoMunicipio, "Nova Monte Verde/MT",
                                "nfse-agili-exemplo.ini", "nfse-agili", "0",
                                nfse::teste::CidadeAgiliDeTeste::kRpsJaInformado};
  agili.chaveAcesso = nfse::teste::CidadeAgiliDeTeste::kChaveDigital;
  agili.cnpjPrefeitura = nfse::teste::CidadeAgiliDeTeste::kUnidadeGestora;
  cidades.push_back(agili);
  for (CidadeNFSeDaHomologacao& c : std::vector<CidadeNFSeDaHomologacao>{
      barueri,
      bauhaus,
      aspec,
      eiss,
      // IPM's own layout 1.00 in Maripa/PR, which the table gives IPM 1.00.
      {TnfseProvedor::proIPM, TVersaoNFSe::ve100, false, "4115358", "Maripa/PR", "nfse-ipm100-exemplo.ini",
       "nfse-ipm100", "0", "00170"},
      // Equiplano in Alvorada do Sul/PR, which the table gives Equiplano.
      {TnfseProvedor::proEquiplano, TVersaoNFSe::ve100, false, nfse::teste::CidadeEquiplanoDeTeste::kCodigoMunicipio,
       "Alvorada do Sul/PR", "nfse-equiplano-exemplo.ini", "nfse-equiplano", "1",
       nfse::teste::CidadeEquiplanoDeTeste::kRpsJaInformado},
       })
    cidades.push_back(c);
  return cidades;
}

}  // namespace orvo::monitor::teste
