// The providers' own readers and their code tables: a code a table lacks, or a number that is none,
// stops the reading naming the field, as the shared readers do; the codes each provider's schema
// admits beyond what the table means are still read; an empty code is still no code.
#include <gtest/gtest.h>

#include <string>

#include "nfse/nfse_funcoes.h"
#include "nfse/orvo_nfsex.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

using orvo::testing::ExceptionMessage;

struct Documento {
  TnfseProvedor provedor;
  TVersaoNFSe versao;
  std::string texto;
};

// Minimal documents of each layout, around one field ("%" is where its text goes).
const Documento kAgili{TnfseProvedor::proAgili, TVersaoNFSe::ve100,
                       "<Nfse><Numero>1</Numero><DeclaracaoPrestacaoServico>%</DeclaracaoPrestacaoServico></Nfse>"};
const Documento kCenti{TnfseProvedor::proCenti, TVersaoNFSe::ve202,
                       "<CompNfse><Nfse><InfNfse><Numero>1</Numero>%</InfNfse></Nfse></CompNfse>"};
const Documento kEL{TnfseProvedor::proEL, TVersaoNFSe::ve100,
                    "<Nfse><IdentificacaoNfse><Numero>1</Numero>%</IdentificacaoNfse></Nfse>"};
const Documento kELPrestador{TnfseProvedor::proEL, TVersaoNFSe::ve100,
                             "<Nfse><DadosPrestador><NaturezaOperacao>1</NaturezaOperacao>%</DadosPrestador></Nfse>"};
const Documento kELNota{TnfseProvedor::proEL, TVersaoNFSe::ve100, "<Nfse>%</Nfse>"};
const Documento kEquiplano{TnfseProvedor::proEquiplano, TVersaoNFSe::ve100,
                           "<rps><nrRps>1</nrRps><tpTributacao>1</tpTributacao>%</rps>"};
const Documento kGeisWeb{TnfseProvedor::proGeisWeb, TVersaoNFSe::ve100, "<Nfse>%</Nfse>"};
const Documento kGoverna{TnfseProvedor::proGoverna, TVersaoNFSe::ve100, "<tcRps><tcInfRps>%</tcInfRps></tcRps>"};
const Documento kIPM{TnfseProvedor::proIPM, TVersaoNFSe::ve100, "<retorno><nfse><nf>%</nf></nfse></retorno>"};
const Documento kISSCambe{
    TnfseProvedor::proISSCambe, TVersaoNFSe::ve100,
    "<R><ListaDadosNFSeInfo><DadosNFSe><EspelhoXML><NFSe><demaisDados>%</demaisDados></NFSe></EspelhoXML>"
    "</DadosNFSe></ListaDadosNFSeInfo></R>"};
const Documento kISSDSF{TnfseProvedor::proISSDSF, TVersaoNFSe::ve100, "<RPS>%</RPS>"};
const Documento kRLZ{TnfseProvedor::proRLZ, TVersaoNFSe::ve100, "<nfse><numero>1</numero>%</nfse>"};
const Documento kInfisc{TnfseProvedor::proInfisc, TVersaoNFSe::ve101,
                        "<NFS-e><infNFSe versao=\"1.1\"><Id><cNFS-e>1</cNFS-e></Id>%</infNFSe></NFS-e>"};
const Documento kIPMItem{TnfseProvedor::proIPM, TVersaoNFSe::ve100,
                         "<retorno><nfse><itens><lista>%</lista></itens></nfse></retorno>"};
const Documento kGiap{TnfseProvedor::proGiap, TVersaoNFSe::ve100,
                      "<notaFiscal><detalheServico>%</detalheServico></notaFiscal>"};
const Documento kSpeedGov{TnfseProvedor::proSpeedGov, TVersaoNFSe::ve100,
                          "<CompNfse><Nfse><InfNfse><Numero>1</Numero><DadosDPS><DhEmi>2025-03-04T10:20:30-03:00</DhEmi>%</DadosDPS></InfNfse></Nfse></CompNfse>"};
const Documento kWebFisco{TnfseProvedor::proWebFisco, TVersaoNFSe::ve100, "<EnvNfe>%</EnvNfe>"};
const Documento kISSDSFDeducao{TnfseProvedor::proISSDSF, TVersaoNFSe::ve100,
                               "<RPS><Deducoes><Deducao>%</Deducao></Deducoes></RPS>"};
const Documento kGinfes{TnfseProvedor::proGinfes, TVersaoNFSe::ve100,
                        "<Rps><InfRps><Servico><comExt>%</comExt></Servico></InfRps></Rps>"};

struct Caso {
  const Documento* documento;
  std::string campo;  // put where "%" is
  std::string erro;   // empty: the document reads
};

std::string Ler(const Caso& c) {
  TOrvoNFSeX nfse;
  nfse.Configuracoes().Arquivos().Salvar = false;
  nfse.SetProvedor(c.documento->provedor, c.documento->versao);
  std::string texto = c.documento->texto;
  texto.replace(texto.find('%'), 1, c.campo);
  TNFSe nota;
  TtpXML tipo{};
  std::string tratado;
  return ExceptionMessage([&] { nfse.Provider()->LerXML(texto, nota, tipo, tratado); });
}

TEST(CodigosDosProvedores, ACodeOutsideItsTableStopsTheReadingNamingTheField) {
  const std::string invalido = " com conteúdo inválido: ";
  const Caso casos[] = {
      // Agili 1.00: its own yes/no, RPS type, responsible, regime and exigibility codes.
      {&kAgili, "<ISSQNRetido>S</ISSQNRetido>", "Campo <DeclaracaoPrestacaoServico/ISSQNRetido>" + invalido + "\"S\""},
      {&kAgili, "<OptanteSimplesNacional>2</OptanteSimplesNacional>",
       "Campo <DeclaracaoPrestacaoServico/OptanteSimplesNacional>" + invalido + "\"2\""},
      {&kAgili, "<Rps><IdentificacaoRps><Tipo>1</Tipo></IdentificacaoRps></Rps>",
       "Campo <IdentificacaoRps/Tipo>" + invalido + "\"1\""},
      {&kAgili, "<ResponsavelISSQN><Codigo>-9</Codigo></ResponsavelISSQN>",
       "Campo <ResponsavelISSQN/Codigo>" + invalido + "\"-9\""},
      {&kAgili, "<RegimeEspecialTributacao><Codigo>-1</Codigo></RegimeEspecialTributacao>", ""},
      // The codes its schema admits without giving their meaning are refused as well.
      {&kAgili, "<RegimeEspecialTributacao><Codigo>-3</Codigo></RegimeEspecialTributacao>",
       "Campo <RegimeEspecialTributacao/Codigo>" + invalido + "\"-3\""},
      {&kAgili, "<RegimeEspecialTributacao><Codigo>-7</Codigo></RegimeEspecialTributacao>",
       "Campo <RegimeEspecialTributacao/Codigo>" + invalido + "\"-7\""},
      {&kAgili, "<ExigibilidadeISSQN><Codigo>-9</Codigo></ExigibilidadeISSQN>",
       "Campo <ExigibilidadeISSQN/Codigo>" + invalido + "\"-9\""},
      {&kAgili, "<ExigibilidadeISSQN><Codigo>-8</Codigo></ExigibilidadeISSQN>", ""},
      {&kAgili, "<ExigibilidadeISSQN><Codigo>9</Codigo></ExigibilidadeISSQN>",
       "Campo <ExigibilidadeISSQN/Codigo>" + invalido + "\"9\""},
      {&kAgili, "<MunicipioIncidencia><CodigoMunicipioIBGE>51O3403</CodigoMunicipioIBGE></MunicipioIncidencia>",
       "Campo <MunicipioIncidencia/CodigoMunicipioIBGE>" + invalido + "\"51O3403\""},
      // Centi 2.02: its S/N yes/no, and the schema's 1/2.
      {&kCenti, "<OptanteSimplesNacional>X</OptanteSimplesNacional>",
       "Campo <InfNfse/OptanteSimplesNacional>" + invalido + "\"X\""},
      {&kCenti, "<OptanteSimplesNacional>2</OptanteSimplesNacional>", ""},
      {&kCenti, "<Status>7</Status>", "Campo <InfNfse/Status>" + invalido + "\"7\""},
      // EL: the status ("4" the schema's), the withheld ISS, the RPS type, the regime (any number).
      {&kEL, "<Tipo>9</Tipo>", "Campo <IdentificacaoNfse/Tipo>" + invalido + "\"9\""},
      {&kELNota, "<Status>5</Status>", "Campo <Nfse/Status>" + invalido + "\"5\""},
      {&kELNota, "<Status>4</Status>", ""},
      {&kELNota, "<IssRetido>S</IssRetido>", "Campo <Nfse/IssRetido>" + invalido + "\"S\""},
      {&kELPrestador, "<RegimeEspecialTributacao>77</RegimeEspecialTributacao>", ""},
      {&kELPrestador, "<RegimeEspecialTributacao>M</RegimeEspecialTributacao>",
       "Campo <DadosPrestador/RegimeEspecialTributacao>" + invalido + "\"M\""},
      {&kELPrestador, "<OptanteSimplesNacional>S</OptanteSimplesNacional>",
       "Campo <DadosPrestador/OptanteSimplesNacional>" + invalido + "\"S\""},
      // Equiplano: the layout's code and the schema's boolean.
      {&kEquiplano, "<isIssRetido>true</isIssRetido>", ""},
      {&kEquiplano, "<isIssRetido>S</isIssRetido>", "Campo <rps/isIssRetido>" + invalido + "\"S\""},
      {&kGeisWeb, "<Regime>Z</Regime>", "Campo <Nfse/Regime>" + invalido + "\"Z\""},
      {&kGoverna, "<tsRegRec>9</tsRegRec>", "Campo <tcInfRps/tsRegRec>" + invalido + "\"9\""},
      {&kGoverna, "<tsRegRec></tsRegRec>", ""},
      {&kIPM, "<situacao_codigo_nfse>9</situacao_codigo_nfse>",
       "Campo <nf/situacao_codigo_nfse>" + invalido + "\"9\""},
      {&kISSCambe, "<ISSDevido>9</ISSDevido>", "Campo <demaisDados/ISSDevido>" + invalido + "\"9\""},
      {&kISSDSF, "<Tributacao>Q</Tributacao>", "Campo <RPS/Tributacao>" + invalido + "\"Q\""},
      {&kISSDSF, "<Operacao>Z</Operacao>", "Campo <RPS/Operacao>" + invalido + "\"Z\""},
      {&kISSDSFDeducao, "<TipoDeducao>Outra</TipoDeducao>", "Campo <Deducao/TipoDeducao>" + invalido + "\"Outra\""},
      {&kISSDSFDeducao, "<TipoDeducao>Servicos</TipoDeducao>", ""},
      {&kISSDSFDeducao, "<DeducaoPor>Metade</DeducaoPor>", "Campo <Deducao/DeducaoPor>" + invalido + "\"Metade\""},
      {&kIPMItem, "<unidade_codigo>8</unidade_codigo>", "Campo <lista/unidade_codigo>" + invalido + "\"8\""},
      {&kIPMItem, "<tributa_municipio_prestador>X</tributa_municipio_prestador>",
       "Campo <lista/tributa_municipio_prestador>" + invalido + "\"X\""},
      {&kGiap, "<issRetido>talvez</issRetido>", "Campo <detalheServico/issRetido>" + invalido + "\"talvez\""},
      {&kSpeedGov, "<TribIssqn>9</TribIssqn>", "Campo <DadosDPS/TribIssqn>" + invalido + "\"9\""},
      {&kSpeedGov, "<RegEspTrib>Z</RegEspTrib>", "Campo <DadosDPS/RegEspTrib>" + invalido + "\"Z\""},
      {&kWebFisco, "<sittribpiscofins>77</sittribpiscofins>", "Campo <EnvNfe/sittribpiscofins>" + invalido + "\"77\""},
      {&kRLZ, "<optantesimples>talvez</optantesimples>", "Campo <nfse/optantesimples>" + invalido + "\"talvez\""},
      // Infisc: its own integers and the regime.
      {&kInfisc, "<transportadora><cPaisTrans>x</cPaisTrans></transportadora>",
       "Campo <transportadora/cPaisTrans>" + invalido + "\"x\""},
      {&kInfisc, "<det><nItem>1</nItem><serv><localTributacao>abc</localTributacao></serv></det>",
       "Campo <serv/localTributacao>" + invalido + "\"abc\""},
      {&kInfisc, "<prest><regimeTrib>SN</regimeTrib></prest>", "Campo <prest/regimeTrib>" + invalido + "\"SN\""},
      // Ginfes' foreign-trade group: its codes and numbers.
      {&kGinfes, "<vincPrest>7</vincPrest>", "Campo <comExt/vincPrest>" + invalido + "\"7\""},
      {&kGinfes, "<mecAFComexP>99</mecAFComexP>", "Campo <comExt/mecAFComexP>" + invalido + "\"99\""},
      {&kGinfes, "<tpMoeda>dolar</tpMoeda>", "Campo <comExt/tpMoeda>" + invalido + "\"dolar\""},
      {&kGinfes, "<mdPrestacao></mdPrestacao>", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(NomeDoProvedor(c.documento->provedor)) + " " + c.campo);
    EXPECT_EQ(Ler(c), c.erro);
  }
}

}  // namespace
}  // namespace orvo::nfse
