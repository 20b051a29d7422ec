// ISSDSF and ISSCampinas: the "RPS" as each writer writes it (checked against the city's schema
// inside a one-RPS batch), its digest recomputed by the openssl tool from texts of the test's own,
// the certificate-signed text verified by the openssl tool with the test company's certificate, and
// the reader's RPS and NFS-e forms.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/util_bytes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscampinas/nfse_provider_isscampinas.h"
#include "nfse/providers/issdsf/nfse_issdsf_test_support.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "tests/support/conferencia_independente.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issdsf {

using orvo::testing::AlgoritmoResumo;
using orvo::testing::FormaResumo;

// The RPS as the golden documents hold it from "<InscricaoMunicipalPrestador>" on, with the
// service code element of the layout (or none) and the digest given.
std::string RpsEsperado(const std::string& assinatura, const std::string& codigoServico) {
  return "<RPS Id=\"Rps_33\"><Assinatura>" + assinatura +
         "</Assinatura><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador>"
         "<RazaoSocialPrestador>Empresa de Teste Ltda</RazaoSocialPrestador><TipoRPS>RPS</TipoRPS>"
         "<SerieRPS>NF</SerieRPS><NumeroRPS>33</NumeroRPS><DataEmissaoRPS>2024-06-21T10:30:00</DataEmissaoRPS>"
         "<SituacaoRPS>N</SituacaoRPS><SerieRPSSubstituido>NF</SerieRPSSubstituido>"
         "<NumeroRPSSubstituido>7</NumeroRPSSubstituido><NumeroNFSeSubstituida>7</NumeroNFSeSubstituida>"
         "<SeriePrestacao>99</SeriePrestacao><InscricaoMunicipalTomador></InscricaoMunicipalTomador>"
         "<CPFCNPJTomador>12345678000195</CPFCNPJTomador><RazaoSocialTomador>Cliente &amp; Filhos</RazaoSocialTomador>"
         "<TipoLogradouroTomador>Rua</TipoLogradouroTomador><LogradouroTomador>das Flores</LogradouroTomador>"
         "<NumeroEnderecoTomador>10</NumeroEnderecoTomador><ComplementoEnderecoTomador>Sala 2"
         "</ComplementoEnderecoTomador><TipoBairroTomador>Bairro</TipoBairroTomador><BairroTomador>Centro"
         "</BairroTomador><CidadeTomador>7107</CidadeTomador><CidadeTomadorDescricao>Sao Paulo"
         "</CidadeTomadorDescricao><CEPTomador>01001000</CEPTomador><EmailTomador>cliente@exemplo.com.br"
         "</EmailTomador><CodigoAtividade>620150100</CodigoAtividade>" +
         codigoServico +
         "<AliquotaAtividade>5</AliquotaAtividade><TipoRecolhimento>A</TipoRecolhimento>"
         "<MunicipioPrestacao>6291</MunicipioPrestacao><MunicipioPrestacaoDescricao>Campinas"
         "</MunicipioPrestacaoDescricao><Operacao>B</Operacao><Tributacao>T</Tributacao><ValorPIS>6.50</ValorPIS>"
         "<ValorCOFINS>30</ValorCOFINS><ValorINSS>0</ValorINSS><ValorIR>0</ValorIR><ValorCSLL>0</ValorCSLL>"
         "<AliquotaPIS>0.6500</AliquotaPIS><AliquotaCOFINS>3</AliquotaCOFINS><AliquotaINSS>0</AliquotaINSS>"
         "<AliquotaIR>0</AliquotaIR><AliquotaCSLL>0</AliquotaCSLL><DescricaoRPS>Desenvolvimento de sistemas"
         "</DescricaoRPS><DDDPrestador>19</DDDPrestador><TelefonePrestador>32321000</TelefonePrestador>"
         "<DDDTomador>119</DDDTomador><TelefoneTomador>87654321</TelefoneTomador>"
         "<Deducoes><Deducao><DeducaoPor>Valor</DeducaoPor><TipoDeducao>Despesas com Materiais</TipoDeducao>"
         "<CPFCNPJReferencia>11222333000181</CPFCNPJReferencia><NumeroNFReferencia>55</NumeroNFReferencia>"
         "<ValorTotalReferencia>300</ValorTotalReferencia><PercentualDeduzir>0</PercentualDeduzir>"
         "<ValorDeduzir>100</ValorDeduzir></Deducao><Deducao><DeducaoPor>Percentual</DeducaoPor>"
         "<TipoDeducao>Despesas com Subempreitada</TipoDeducao><PercentualDeduzir>5</PercentualDeduzir>"
         "<ValorDeduzir>50.25</ValorDeduzir></Deducao></Deducoes>"
         "<Itens><Item><DiscriminacaoServico>Analise</DiscriminacaoServico><Quantidade>2</Quantidade>"
         "<ValorUnitario>300</ValorUnitario><ValorTotal>600</ValorTotal><Tributavel>S</Tributavel></Item>"
         "<Item><DiscriminacaoServico>Suporte</DiscriminacaoServico><Quantidade>1</Quantidade>"
         "<ValorUnitario>400.5000</ValorUnitario><ValorTotal>400</ValorTotal><Tributavel>N</Tributavel></Item>"
         "</Itens></RPS>";
}

// The digest text of the golden note, piece by piece: registration, series, number, RPS date,
// taxation and a blank, situation, retention, 1000 - 150.25, 150.25, CNAE, taker.
const std::string kTextoResumoDaNota = std::string("00000123456") + "NF   " + "000000000033" + "20240621" + "T " + "N" +
                                       "N" + "000000000084975" + "000000000015025" + "0620150100" + "12345678000195";

// The one RPS inside a batch message of the city's layout.
std::string LoteComUmRps(const std::string& rps) {
  return "<ns1:ReqEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\" "
         "xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\"><Cabecalho><CodCidade>6291</CodCidade>"
         "<CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><RazaoSocialRemetente>Empresa de Teste Ltda"
         "</RazaoSocialRemetente><transacao>true</transacao><dtInicio>2024-06-21</dtInicio><dtFim>2024-06-21</dtFim>"
         "<QtdRPS>1</QtdRPS><ValorTotalServicos>1000</ValorTotalServicos><ValorTotalDeducoes>150.25"
         "</ValorTotalDeducoes><Versao>1</Versao><MetodoEnvio>WS</MetodoEnvio></Cabecalho><Lote Id=\"Lote_1\">" +
         rps + "</Lote></ns1:ReqEnvioLoteRPS>";
}

std::filesystem::path EsquemaDoLote() {
  return orvo::testing::SharedDataDir() / "schemas/nfse-providers/ISSDSF/ReqEnvioLoteRPS.xsd";
}

std::string Sha1(const std::string& texto) {
  return orvo::testing::ResumoPeloOpenssl(rtl::Utf8ToCp1252(texto), AlgoritmoResumo::SHA1, FormaResumo::Hex);
}

// The content of the first element `tag` of the document.
std::string Valor(const std::string& xml, const std::string& tag) {
  const std::string abre = "<" + tag + ">";
  const auto i = xml.find(abre);
  if (i == std::string::npos) return "(ausente)";
  const auto f = xml.find("</" + tag + ">", i);
  return xml.substr(i + abre.size(), f - i - abre.size());
}

int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (auto i = texto.find(trecho); i != std::string::npos; i = texto.find(trecho, i + 1)) ++n;
  return n;
}

enum class Cidade { ISSDSF, ISSCampinas };

class LeiauteISSDSF : public ::testing::TestWithParam<Cidade> {
 protected:
  LeiauteISSDSF() { Usar(GetParam(), TVersaoNFSe::ve101); }
  void Usar(Cidade c, TVersaoNFSe versao) {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.Configuracoes().Geral().Provedor =
        c == Cidade::ISSDSF ? TnfseProvedor::proISSDSF : TnfseProvedor::proISSCampinas;
    // The built-in table's municipality names the taker's city when a document is read.
    nfse.Configuracoes().Geral().SetCodigoMunicipio(3509502);
    nfse.Configuracoes().Geral().SetVersao(versao);
    if (c == Cidade::ISSDSF) nfse.DefinirProvider(TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderISSDSF>(&nfse));
    else nfse.DefinirProvider(TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderISSCampinas>(&nfse));
  }
  std::string Rps(TNFSe& n) { return DocumentoDoEscritor(nfse, n, &alertas); }
  std::string RpsCom(const std::function<void(TNFSe&)>& ajustar) {
    TNFSe n;
    PreencherNotaISSDSF(n);
    ajustar(n);
    return Rps(n);
  }
  TNFSe Ler(const std::string& xml) { return NotaLidaPeloProvedor(nfse, xml); }
  TOrvoNFSeProviderISSDSF& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderISSDSF&>(*nfse.Provider());
  }

  TOrvoNFSeX nfse;
  std::string alertas;
};

std::string NomeDaCidade(const ::testing::TestParamInfo<Cidade>& i) {
  return i.param == Cidade::ISSDSF ? "ISSDSF" : "ISSCampinas";
}

// ---- The document --------------------------------------------------------------------------------

// The filled note byte for byte: ISSDSF at version 1.01 writes the service code, ISSCampinas never;
// each document is valid inside a batch of the city's schema.
TEST_P(LeiauteISSDSF, TheFilledNoteAsTheCityReadsIt) {
  TNFSe n;
  PreencherNotaISSDSF(n);
  const std::string rps = Rps(n);
  const std::string codigo = GetParam() == Cidade::ISSDSF ? "<CodigoServico>0107</CodigoServico>" : "";
  EXPECT_EQ(rps, RpsEsperado(Sha1(kTextoResumoDaNota), codigo));
  EXPECT_EQ(n.InfID.ID, "Rps_33");
  EXPECT_EQ(orvo::testing::ConferirEsquema(LoteComUmRps(rps), EsquemaDoLote()), "");
}

TEST(LeiauteISSDSFVersao, TheServiceCodeOnlyForVersion101) {
  struct Caso {
    Cidade cidade;
    TVersaoNFSe versao;
    bool escreve;
  };
  for (const Caso& c : {Caso{Cidade::ISSDSF, TVersaoNFSe::ve101, true}, Caso{Cidade::ISSDSF, TVersaoNFSe::ve100, false},
                        Caso{Cidade::ISSCampinas, TVersaoNFSe::ve101, false},
                        Caso{Cidade::ISSCampinas, TVersaoNFSe::ve100, false}}) {
    TOrvoNFSeX nfse;
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.Configuracoes().Geral().SetVersao(c.versao);
    if (c.cidade == Cidade::ISSDSF) nfse.DefinirProvider(TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderISSDSF>(&nfse));
    else nfse.DefinirProvider(TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderISSCampinas>(&nfse));
    TNFSe n;
    PreencherNotaISSDSF(n);
    EXPECT_EQ(DocumentoDoEscritor(nfse, n).find("<CodigoServico>") != std::string::npos, c.escreve)
        << static_cast<int>(c.cidade) << " " << VersaoNFSeParaStr(c.versao);
  }
}

// ---- The digest ----------------------------------------------------------------------------------

TEST_P(LeiauteISSDSF, TheDigestIsTheSha1OfTheFixedWidthText) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::string texto;
    std::string elemento, valor;
  };
  const std::string resto = "000000000084975" + std::string("000000000015025") + "0620150100" + "12345678000195";
  const Caso casos[] = {
      {"the filled note", [](TNFSe&) {}, kTextoResumoDaNota, "SerieRPS", "NF"},
      {"a registration of 12: the element keeps 12, the piece 11",
       [](TNFSe& n) { n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456789012"; },
       "12345678901NF   00000000003320240621T NN" + resto, "InscricaoMunicipalPrestador", "123456789012"},
      {"an empty series: NF in the element, five blanks in the piece",
       [](TNFSe& n) { n.IdentificacaoRps.Serie.clear(); },
       "00000123456     00000000003320240621T NN" + resto, "SerieRPS", "NF"},
      {"no deductions",
       [](TNFSe& n) {
         n.Servico.Deducao.Clear();
         n.Servico.Valores.ValorDeducoes = 0;
       },
       "00000123456NF   00000000003320240621T NN000000000100000000000000000000062015010012345678000195",
       "ValorDeducoes", "(ausente)"},
      {"a five-digit CNAE: nine in the element, one more zero in front in the piece",
       [](TNFSe& n) { n.Servico.CodigoCnae = "62015"; },
       "00000123456NF   00000000003320240621T NN000000000084975000000000015025062015000012345678000195",
       "CodigoAtividade", "620150000"},
      {"a cancelled RPS", [](TNFSe& n) { n.StatusRps = TStatusRPS::srCancelado; },
       "00000123456NF   00000000003320240621T CN" + resto, "SituacaoRPS", "C"},
      {"retained ISS", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       "00000123456NF   00000000003320240621T NS" + resto, "TipoRecolhimento", "R"},
      {"substitution: no retention letter, 93 characters",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stSubstituicao; },
       "00000123456NF   00000000003320240621T N" + resto, "TipoRecolhimento", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string rps = RpsCom(c.ajustar);
    EXPECT_EQ(c.texto.size(), c.elemento == "TipoRecolhimento" && c.valor.empty() ? 93u : 94u);
    EXPECT_EQ(orvo::testing::ConferirResumo(rtl::Utf8ToCp1252(c.texto), AlgoritmoResumo::SHA1, FormaResumo::Hex,
                                            Valor(rps, "Assinatura")),
              "");
    EXPECT_EQ(Valor(rps, c.elemento), c.valor) << rps;
  }
}

// The program's Brazilian number settings and the process locale change neither the digest nor
// the amounts of the document.
TEST_P(LeiauteISSDSF, TheBrazilianNumberSettingsChangeNoDigest) {
  rtl::TFormatSettings& ajustes = rtl::FormatSettings();
  const rtl::TFormatSettings antes = ajustes;
  const std::string localeAntes = std::setlocale(LC_ALL, nullptr);
  ajustes.DecimalSeparator = ',';
  ajustes.ThousandSeparator = '.';
  std::setlocale(LC_ALL, "pt_BR.UTF-8");
  const std::string rps = RpsCom([](TNFSe&) {});
  ajustes = antes;
  std::setlocale(LC_ALL, localeAntes.c_str());
  EXPECT_EQ(Valor(rps, "Assinatura"), Sha1(kTextoResumoDaNota));
  EXPECT_EQ(Valor(rps, "ValorPIS"), "6.50");
}

// ---- The signed text -----------------------------------------------------------------------------

// The text each city's provider signs for the filled note (issued on the 22nd, its RPS of the 21st).
std::string TextoAssinadoEsperado(Cidade c, const std::string& data) {
  const std::string comeco = "00000123456NF   000000000033" + data + "T N" + "N" + "000000000100000" +
                             "000000000015025" + "0006201501";
  return c == Cidade::ISSDSF ? comeco + "12345678000195" : comeco + "2" + "12345678000195";
}

TEST_P(LeiauteISSDSF, TheSignedTextVerifiesWithTheCompanyCertificate) {
  dfe::teste::PrepararAssinaturaDeTeste(nfse.Configuracoes());
  TNotaFiscal& nota = *nfse.NotasFiscais().New();
  PreencherNotaISSDSF(nota.NFSe());
  Provedor().GerarAssinaturaRps(nota);
  const std::string assinatura = foundation::DecodeBase64(nota.NFSe().Assinatura);
  const auto certificado = orvo::testing::TestPkiDir() / "company.pem";
  const std::string esperado = TextoAssinadoEsperado(GetParam(), "20240622");
  EXPECT_EQ(esperado.size(), GetParam() == Cidade::ISSDSF ? 94u : 95u);
  EXPECT_EQ(orvo::testing::ConferirAssinaturaRsaSha1(rtl::Utf8ToCp1252(esperado), assinatura, certificado), "");
  // The RPS date is the digest's, not the signed text's.
  EXPECT_NE(orvo::testing::ConferirAssinaturaRsaSha1(rtl::Utf8ToCp1252(TextoAssinadoEsperado(GetParam(), "20240621")),
                                                     assinatura, certificado),
            "");
  // The signed text stays out of the document, whose digest is still the RPS date's.
  const std::string rps = Rps(nota.NFSe());
  EXPECT_EQ(Valor(rps, "Assinatura"), Sha1(kTextoResumoDaNota));
}

// The signed text's pieces that follow the note: the NFS-e situation, the taxation and the taker.
TEST_P(LeiauteISSDSF, TheSignedTextFollowsTheNote) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::string dsf, campinas;
  };
  const std::string datas = "00000123456NF   00000000003320240622";
  const std::string valores = "000000000100000000000000015025";
  const Caso casos[] = {
      {"a cancelled NFS-e", [](TNFSe& n) { n.SituacaoNfse = TStatusNFSe::snCancelado; },
       datas + "T CN" + valores + "000620150112345678000195", datas + "T CN" + valores + "0006201501212345678000195"},
      {"a replaced NFS-e has no situation letter", [](TNFSe& n) { n.SituacaoNfse = TStatusNFSe::snSubstituido; },
       datas + "T N" + valores + "000620150112345678000195", datas + "T N" + valores + "0006201501212345678000195"},
      {"immune service, taxed outside the city, a CPF taker",
       [](TNFSe& n) {
         n.Servico.Tributacao = TTributacao::ttImune;
         n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMun;
         n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
       },
       datas + "F NN" + valores + "000620150100012345678909", datas + "F NN" + valores + "0006201501100012345678909"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    PreencherNotaISSDSF(n);
    c.ajustar(n);
    EXPECT_EQ(Provedor().TextoAssinadoRps(n), GetParam() == Cidade::ISSDSF ? c.dsf : c.campinas);
  }
}

TEST_P(LeiauteISSDSF, WithoutACertificateTheSignedTextRaisesAndLeavesTheNote) {
  TNotaFiscal& nota = *nfse.NotasFiscais().New();
  PreencherNotaISSDSF(nota.NFSe());
  nota.NFSe().Assinatura = "anterior";
  EXPECT_ANY_THROW(Provedor().GerarAssinaturaRps(nota));
  EXPECT_EQ(nota.NFSe().Assinatura, "anterior");
}

// ---- Values, telephones, lists and alerts --------------------------------------------------------

TEST_P(LeiauteISSDSF, ValuesTelephonesListsAndAlerts) {
  const std::string kOcorrencias = "Número de ocorrências maior que o máximo permitido - Máximo 10";
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<std::pair<std::string, std::string>> valores;  // element, content
    std::string trecho;                                         // in the document
    int vezes;                                                  // occurrences of the piece
    std::string alerta;                                         // in the alerts ("" none)
  };
  const Caso casos[] = {
      {"a whole rate", [](TNFSe& n) { n.Servico.Valores.Aliquota = 5; }, {{"AliquotaAtividade", "5"}}, "", 0, ""},
      {"a rate with decimals", [](TNFSe& n) { n.Servico.Valores.Aliquota = 2.5; }, {{"AliquotaAtividade", "2.5000"}},
       "", 0, ""},
      {"a tax of zero", [](TNFSe& n) { n.Servico.Valores.ValorInss = 0; }, {{"ValorINSS", "0"}}, "", 0, ""},
      {"telephones of 11 and 10 digits",
       [](TNFSe& n) {
         n.Prestador.Contato.Telefone = "(019) 3232-1000";
         n.Tomador.Contato.Telefone = "19 3232-1000";
       },
       {{"DDDPrestador", "019"}, {"TelefonePrestador", "32321000"}, {"DDDTomador", "19"}, {"TelefoneTomador", "32321000"}},
       "", 0, ""},
      {"telephones of 9 and 8 digits",
       [](TNFSe& n) {
         n.Prestador.Contato.Telefone = "98765-4321";
         n.Tomador.Contato.Telefone = "3232-1000";
       },
       {{"DDDPrestador", ""}, {"TelefonePrestador", "87654321"}, {"DDDTomador", ""}, {"TelefoneTomador", "32321000"}},
       "", 0, ""},
      {"eleven items all written, one alert",
       [](TNFSe& n) {
         for (int i = 0; i < 9; ++i) {
           TItemServicoCollectionItem& it = *n.Servico.ItemServico.New();
           it.Descricao = "Item extra";
           it.Quantidade = 1;
         }
       },
       {}, "<Item>", 11, kOcorrencias},
      {"ten items: no alert", [](TNFSe& n) {
         for (int i = 0; i < 8; ++i) n.Servico.ItemServico.New()->Descricao = "Item extra";
       },
       {}, "<Item>", 10, ""},
      {"a deduction text of 35 against 30: written with its alert",
       [](TNFSe& n) { n.Servico.Deducao.Items(0)->TipoDeducao = TTipoDeducao::tdVeiculacao; },
       {{"TipoDeducao", "Servicos de Veiculacao e Divulgacao"}}, "", 0, "TipoDeducao"},
      {"a cancelled RPS without reason: an empty element and an alert",
       [](TNFSe& n) { n.StatusRps = TStatusRPS::srCancelado; }, {{"MotCancelamento", ""}}, "<MotCancelamento>", 1,
       "MotCancelamento"},
      {"a normal RPS without reason: no element", [](TNFSe&) {}, {}, "<MotCancelamento>", 0, ""},
      {"a normal RPS with a reason", [](TNFSe& n) { n.MotivoCancelamento = "Erro"; }, {{"MotCancelamento", "Erro"}},
       "", 0, ""},
      {"no replaced RPS: none of its three elements",
       [](TNFSe& n) { n.RpsSubstituido.Numero.clear(); }, {}, "Substitu", 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string rps = RpsCom(c.ajustar);
    for (const auto& [elemento, valor] : c.valores) EXPECT_EQ(Valor(rps, elemento), valor) << elemento;
    if (!c.trecho.empty()) {
      EXPECT_EQ(Ocorrencias(rps, c.trecho), c.vezes) << rps;
    }
    if (c.alerta.empty()) {
      EXPECT_EQ(alertas.find(kOcorrencias), std::string::npos) << alertas;
    } else {
      EXPECT_NE(alertas.find(c.alerta), std::string::npos) << alertas;
    }
    if (c.alerta == kOcorrencias) {
      EXPECT_EQ(Ocorrencias(alertas, kOcorrencias), 1) << alertas;
    }
  }
}

// ---- Reading -------------------------------------------------------------------------------------

// A written RPS reads back with what it was written with: the taker's municipality from its TOM
// code, the deduction types (the writer's "Subempreitada" included) and the totals of the lists.
TEST_P(LeiauteISSDSF, AWrittenRpsReadsBack) {
  TNFSe n;
  PreencherNotaISSDSF(n);
  const TNFSe lida = Ler(Rps(n));
  EXPECT_EQ(lida.tpXML, TtpXML::txmlRPS);
  EXPECT_EQ(lida.StatusRps, TStatusRPS::srNormal);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "33");
  EXPECT_EQ(lida.DataEmissaoRps, n.DataEmissaoRps);
  EXPECT_EQ(lida.RpsSubstituido.Numero, "7");
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3550308");
  EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, "São Paulo");
  EXPECT_EQ(lida.Tomador.Endereco.UF, "SP");
  EXPECT_EQ(lida.Servico.CodigoMunicipio, "3509502");
  EXPECT_EQ(lida.Tomador.Contato.Telefone, "11987654321");
  EXPECT_EQ(lida.Servico.Operacao, TOperacao::toComDeducaoMateriais);
  EXPECT_EQ(lida.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
  ASSERT_EQ(lida.Servico.Deducao.Count(), 2);
  EXPECT_EQ(lida.Servico.Deducao.Items(0)->TipoDeducao, TTipoDeducao::tdMateriais);
  EXPECT_EQ(lida.Servico.Deducao.Items(1)->TipoDeducao, TTipoDeducao::tdSubEmpreitada);
  EXPECT_EQ(lida.Servico.Deducao.Items(1)->DeducaoPor, TDeducaoPor::dpPercentual);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorDeducoes, 150.25);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1000);
  EXPECT_EQ(lida.Servico.ItemServico.Items(1)->Tributavel, TnfseSimNao::snNao);
}

TEST_P(LeiauteISSDSF, TheReaderTable) {
  const std::string itens =
      "<Itens><Item><DiscriminacaoServico>Analise&lt;br &gt;Fase 1</DiscriminacaoServico><Quantidade>1</Quantidade>"
      "<ValorUnitario>600</ValorUnitario><ValorTotal>600</ValorTotal><Tributavel>S</Tributavel></Item>"
      "<Item><DiscriminacaoServico>Suporte</DiscriminacaoServico><Quantidade>1</Quantidade><ValorUnitario>400"
      "</ValorUnitario><ValorTotal>400</ValorTotal></Item></Itens>";
  const auto deducao = [](const std::string& tipo) {
    return "<Deducoes><Deducao><DeducaoPor>Valor</DeducaoPor><TipoDeducao>" + tipo +
           "</TipoDeducao><PercentualDeduzir>0</PercentualDeduzir><ValorDeduzir>10</ValorDeduzir></Deducao></Deducoes>";
  };
  struct Caso {
    const char* nome;
    std::string xml;
    std::function<void(const TNFSe&)> conferir;
  };
  const Caso casos[] = {
      {"an RPS without SituacaoRPS is cancelled", "<RPS><NumeroRPS>5</NumeroRPS></RPS>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
         EXPECT_EQ(n.StatusRps, TStatusRPS::srCancelado);
       }},
      {"an RPS with SituacaoRPS C is cancelled", "<RPS><SituacaoRPS>C</SituacaoRPS></RPS>",
       [](const TNFSe& n) { EXPECT_EQ(n.StatusRps, TStatusRPS::srCancelado); }},
      {"the writer's Subempreitada", "<RPS>" + deducao("Despesas com Subempreitada") + "</RPS>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Deducao.Items(0)->TipoDeducao, TTipoDeducao::tdSubEmpreitada); }},
      {"Sub-empreitada with its hyphen, in another case", "<RPS>" + deducao("DESPESAS COM SUB-EMPREITADA") + "</RPS>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Deducao.Items(0)->TipoDeducao, TTipoDeducao::tdSubEmpreitada); }},
      {"Deducao de Valor", "<RPS>" + deducao("Deducao de Valor") + "</RPS>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Deducao.Items(0)->TipoDeducao, TTipoDeducao::tdValor); }},
      {"the schema's civil-construction map", "<RPS>" + deducao("Mapa de Const. Civil") + "</RPS>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.Servico.Deducao.Items(0)->TipoDeducao, TTipoDeducao::tdConstrucaoCivil);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorDeducoes, 10);
       }},
      {"the schema's goods", "<RPS>" + deducao("Despesas com Mercadorias") + "</RPS>",
       [](const TNFSe& n) { EXPECT_EQ(n.Servico.Deducao.Items(0)->TipoDeducao, TTipoDeducao::tdMercadorias); }},
      {"a retained NFS-e: ISS from the rate and the items, the totals",
       "<Nota><NumeroNota>15</NumeroNota><CodigoVerificacao>AB12</CodigoVerificacao><DataEmissaoRPS>2024-06-21"
       "</DataEmissaoRPS><RazaoSocialTomador>Cliente</RazaoSocialTomador><CidadeTomador>7107</CidadeTomador>"
       "<TipoRecolhimento>r</TipoRecolhimento><CodigoAtividade>620150100</CodigoAtividade><AliquotaAtividade>5"
       "</AliquotaAtividade><ValorPIS>6.5</ValorPIS><Operacao>A</Operacao><Tributacao>T</Tributacao>"
       "<URLNotaFiscal>https://nfse.exemplo/nota?n=15&amp;amp;c=AB12</URLNotaFiscal>" +
           itens + "</Nota>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.Numero, "15");
         EXPECT_EQ(n.CodigoVerificacao, "AB12");
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 6, 21));
         EXPECT_EQ(n.Competencia, rtl::EncodeDate(2024, 6, 21));
         EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "3550308");
         EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "São Paulo");
         EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "620150100");
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1000);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 50);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 50);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 943.5);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.BaseCalculo, 1000);
         EXPECT_EQ(n.Servico.ItemServico.Items(0)->Descricao, "Analise\r\nFase 1");
         EXPECT_EQ(n.Link, "https://nfse.exemplo/nota?n=15&c=AB12");
         // No municipality of the service on either side: the same municipality.
         EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
       }},
      {"an NFS-e numbered by NumeroNFe, served in another municipality",
       "<Nota><NumeroNFe>16</NumeroNFe><CodigoAtividade>620150100</CodigoAtividade><MunicipioPrestacao>6291"
       "</MunicipioPrestacao><TipoRecolhimento>A</TipoRecolhimento><Operacao>B</Operacao><Tributacao>H</Tributacao>"
       "<DataProcessamento>2024-06-22T08:15:00</DataProcessamento></Nota>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
         EXPECT_EQ(n.Numero, "16");
         EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 6, 22, 8, 15, 0, 0));
         EXPECT_EQ(n.Servico.CodigoMunicipio, "3509502");
         EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no2);
         EXPECT_EQ(n.DeducaoMateriais, TnfseSimNao::snSim);
         EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snSim);
         EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
       }},
      {"an immune NFS-e", "<Nota><NumeroNota>17</NumeroNota><CodigoAtividade>1</CodigoAtividade><Operacao>C</Operacao>"
                          "<Tributacao>F</Tributacao></Nota>",
       [](const TNFSe& n) { EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no4); }},
      {"an exempt NFS-e", "<Nota><NumeroNota>18</NumeroNota><CodigoAtividade>1</CodigoAtividade><Operacao>C</Operacao>"
                          "<Tributacao>C</Tributacao></Nota>",
       [](const TNFSe& n) { EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no3); }},
      {"an NFS-e with a suspended requirement, by an individual micro-entrepreneur",
       "<Nota><NumeroNota>19</NumeroNota><CodigoAtividade>1</CodigoAtividade><Operacao>J</Operacao>"
       "<Tributacao>K</Tributacao></Nota>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no5);
         EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(Ler(c.xml));
  }
}

// The NFS-e form leaves the RPS status as it was when the document says nothing of it.
TEST_P(LeiauteISSDSF, AnNFSeWithoutSituationLeavesTheStatus) {
  for (const auto& [situacao, esperado] : std::vector<std::pair<std::string, TStatusRPS>>{
           {"", TStatusRPS::srCancelado}, {"<SituacaoRPS>c</SituacaoRPS>", TStatusRPS::srCancelado},
           {"<SituacaoRPS>N</SituacaoRPS>", TStatusRPS::srNormal}, {"<SituacaoRPS>X</SituacaoRPS>", TStatusRPS::srNormal}}) {
    TNFSe n;
    n.StatusRps = TStatusRPS::srCancelado;
    TtpXML tipo{};
    std::string tratado;
    ASSERT_TRUE(nfse.Provider()->LerXML("<Nota><NumeroNota>1</NumeroNota>" + situacao + "</Nota>", n, tipo, tratado));
    EXPECT_EQ(n.StatusRps, esperado) << situacao;
  }
}

TEST_P(LeiauteISSDSF, BadDocumentsRaise) {
  struct Caso {
    std::string xml, mensagem;
  };
  for (const Caso& c :
       {Caso{"", "Arquivo xml não carregado."}, Caso{"   ", "Arquivo xml vazio."}, Caso{"<RPS><NumeroRPS>1</RPS>", ""},
        // A TOM code that is no number, where it named no municipality.
        Caso{"<RPS><CidadeTomador>71O7</CidadeTomador></RPS>",
             "Campo <RPS/CidadeTomador> com conteúdo inválido: \"71O7\""},
        Caso{"<RPS><MunicipioPrestacao>Campinas</MunicipioPrestacao></RPS>",
             "Campo <RPS/MunicipioPrestacao> com conteúdo inválido: \"Campinas\""},
        Caso{"<Nota><NumeroNota>15</NumeroNota><RazaoSocialTomador>Cliente</RazaoSocialTomador>"
             "<CidadeTomador>SP</CidadeTomador></Nota>",
             "Campo <Nota/CidadeTomador> com conteúdo inválido: \"SP\""}}) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    try {
      nfse.Provider()->LerXML(c.xml, n, tipo, tratado);
      ADD_FAILURE() << "no exception for \"" << c.xml << "\"";
    } catch (const std::exception& e) {
      if (!c.mensagem.empty()) {
        EXPECT_EQ(std::string(e.what()), c.mensagem);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cidades, LeiauteISSDSF, ::testing::Values(Cidade::ISSDSF, Cidade::ISSCampinas), NomeDaCidade);

}  // namespace issdsf
}  // namespace
}  // namespace orvo::nfse::teste
