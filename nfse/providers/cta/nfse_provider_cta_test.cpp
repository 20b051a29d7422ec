// CTA: the RPS as the writer writes it (five service groups, the totals, the competence), and the
// provider against a CTA city on the loopback service (one multipart file part in Windows-1252 on
// the plain TLS port): the batch and the cancellation as the city reads them, each security key
// recomputed by the city with the openssl tool from the configured CNPJ and key and the stamp the
// request carries, the replies the city gives and the checks that send nothing.
#include "nfse/providers/cta/nfse_provider_cta.h"

#include <gtest/gtest.h>

#include <functional>

#include "dfe/dfe_util.h"
#include "foundation/util_bytes.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/conferencia_independente.h"
#include "tests/support/servico_municipal_corpos.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace cta {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kCnpjCTA = "45.678.901/0001-23";
const std::string kChaveCTA = "K-99";
const std::string kCaminhoCTA = "/cta/ws";

// A note of a company to a company taker, with two service items.
void PreencherNotaCTA(TNFSe& n) {
  n.IdentificacaoRps.Numero = "77";
  n.DataEmissaoRps = rtl::EncodeDateTime(2024, 7, 15, 9, 5, 7, 0);
  n.Competencia = rtl::EncodeDate(2024, 7, 1);
  n.Prestador.IdentificacaoPrestador.InscricaoEstadual = "123456789";
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.ItemListaServico = "1.07";
  n.Servico.CodigoCnae = "6201-5/01";
  n.Servico.CodigoTributacaoMunicipio = "0107";
  n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
  n.TipoTributacaoRPS = TTipoTributacaoRPS::ttSimplesNacional;
  TValores& v = n.Servico.Valores;
  v.BaseCalculo = 250;
  v.Aliquota = 2;
  v.ValorIss = 5;
  v.ValorLiquidoNfse = 250;
  v.ValorTotalTributos = 25;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  for (const auto& [qtd, desc, unit] : {std::tuple{2.0, "Suporte", 100.0}, std::tuple{1.0, "Visita & ajuste", 50.0}}) {
    TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
    item->Quantidade = qtd;
    item->Descricao = desc;
    item->ValorUnitario = unit;
  }
  n.OutrasInformacoes = "Pedido 12";
  n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPJdoMunicipio;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195";
  n.Tomador.RazaoSocial = "Cliente A";
  n.Tomador.Endereco.TipoLogradouro = "Rua";
  n.Tomador.Endereco.Endereco = "das Flores";
  n.Tomador.Endereco.Numero = "10";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CodigoPais = 1058;
  n.Tomador.Endereco.CEP = "01001-000";
  n.Tomador.Contato.Telefone = "(11) 3333-4444";
  n.Tomador.Contato.Email = "a@b.com.br";
}

// The text between "<ATag>" and "</ATag>" (empty when absent).
std::string ValorCTA(const std::string& AXml, const std::string& ATag) {
  const size_t i = AXml.find("<" + ATag + ">");
  if (i == std::string::npos) return "";
  const size_t ini = i + ATag.size() + 2;
  const size_t fim = AXml.find("</" + ATag + ">", ini);
  return fim == std::string::npos ? "" : AXml.substr(ini, fim - ini);
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteCTA : public ::testing::Test {
 protected:
  LeiauteCTA() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proCTA, TVersaoNFSe::ve200);
  }
  std::string Rps(TNFSe& n) {
    std::string xml;
    alertas.clear();
    nfse.Provider()->GerarXml(n, xml, alertas);
    std::string rps = foundation::TirarPrologoXml(xml);
    while (!rps.empty() && (rps.back() == '\n' || rps.back() == '\r')) rps.pop_back();
    return rps;
  }

  TOrvoNFSeX nfse;
  std::string alertas;
};

TEST_F(LeiauteCTA, TheRpsWithFiveServiceGroupsAndTheTotalOfTheWrittenOnes) {
  TNFSe n;
  PreencherNotaCTA(n);
  EXPECT_EQ(Rps(n),
            "<Rps><IdentificacaoRps><Numero>77</Numero><DataDeEmissao>2024-07-15T09:05:07</DataDeEmissao>"
            "<Competencia>07-2024</Competencia><LocalDaPrestacao>3550308</LocalDaPrestacao>"
            "<LocalDoRecolhimento>3550308</LocalDoRecolhimento><CodigoDaObra></CodigoDaObra>"
            "<TipoDeTributacao>4</TipoDeTributacao></IdentificacaoRps>"
            "<Servico1><QuantidadeDoItem>2</QuantidadeDoItem><DescritivoDoItem>Suporte</DescritivoDoItem>"
            "<ValorUnitarioDoItem>100.00</ValorUnitarioDoItem><ValorTotalDoItem>200.00</ValorTotalDoItem></Servico1>"
            "<Servico2><QuantidadeDoItem>1</QuantidadeDoItem><DescritivoDoItem>Visita &amp; ajuste</DescritivoDoItem>"
            "<ValorUnitarioDoItem>50.00</ValorUnitarioDoItem><ValorTotalDoItem>50.00</ValorTotalDoItem></Servico2>"
            "<Servico3><QuantidadeDoItem>0</QuantidadeDoItem><DescritivoDoItem></DescritivoDoItem>"
            "<ValorUnitarioDoItem>0.00</ValorUnitarioDoItem><ValorTotalDoItem>0.00</ValorTotalDoItem></Servico3>"
            "<Servico4><QuantidadeDoItem>0</QuantidadeDoItem><DescritivoDoItem></DescritivoDoItem>"
            "<ValorUnitarioDoItem>0.00</ValorUnitarioDoItem><ValorTotalDoItem>0.00</ValorTotalDoItem></Servico4>"
            "<Servico5><QuantidadeDoItem>0</QuantidadeDoItem><DescritivoDoItem></DescritivoDoItem>"
            "<ValorUnitarioDoItem>0.00</ValorUnitarioDoItem><ValorTotalDoItem>0.00</ValorTotalDoItem></Servico5>"
            "<Valores><ValorTotalDosServicos>250.00</ValorTotalDosServicos><ValorDeducoes>0.00</ValorDeducoes>"
            "<DescontoIncondicionado>0.00</DescontoIncondicionado><DescontoCondicionado>0.00</DescontoCondicionado>"
            "<BaseDeCalculoDoISS>250.00</BaseDeCalculoDoISS><Aliquota>2.00</Aliquota><ValorIss>5.00</ValorIss>"
            "<ValorLiquidoNota>250.00</ValorLiquidoNota><CargaTributariaTotal>10.00</CargaTributariaTotal>"
            "<ValorCargaTributariaTotal>25.00</ValorCargaTributariaTotal></Valores>"
            "<Informacoes><IssRetido>2</IssRetido><ResponsavelRecolhimento>1</ResponsavelRecolhimento>"
            "<ItemListaServico>01.07</ItemListaServico><ClassificacaoCNAE>6201501</ClassificacaoCNAE>"
            "<CodigoTributacaoMunicipio>0107</CodigoTributacaoMunicipio></Informacoes>"
            "<ValoresRetencoes><AliquotaPIS>0.00</AliquotaPIS><ValorPIS>0.00</ValorPIS>"
            "<AliquotaCOFINS>0.00</AliquotaCOFINS><ValorCOFINS>0.00</ValorCOFINS><AliquotaCSLL>0.00</AliquotaCSLL>"
            "<ValorCSLL>0.00</ValorCSLL><BaseCalculoINSS>250.00</BaseCalculoINSS><AliquotaINSS>0.00</AliquotaINSS>"
            "<ValorINSS>0.00</ValorINSS><AliquotaIR>0.00</AliquotaIR><ValorIR>0.00</ValorIR></ValoresRetencoes>"
            "<Observacoes><OutrasInformacoes>Pedido 12</OutrasInformacoes></Observacoes>"
            "<Tomador><Tipo>1</Tipo><CpfCnpj>12345678000195</CpfCnpj><InscricaoMunicipal></InscricaoMunicipal>"
            "<InscricaoEstadual></InscricaoEstadual><RazaoSocial>Cliente A</RazaoSocial></Tomador>"
            "<Endereco><TipoLogradouro>Rua</TipoLogradouro><Logradouro>das Flores</Logradouro><Numero>10</Numero>"
            "<Complemento></Complemento><Bairro>Centro</Bairro><CodigoMunicipio>3550308</CodigoMunicipio>"
            "<Uf>SP</Uf><CodigoPais>1058</CodigoPais><Cep>01001000</Cep>"
            "<TelefoneContatoTomador>1133334444</TelefoneContatoTomador><EmailTomador>a@b.com.br</EmailTomador>"
            "</Endereco></Rps>");
  EXPECT_EQ(alertas.find("Máximo"), std::string::npos) << alertas;
}

// What the number of items and the net value make of the groups and the totals.
TEST_F(LeiauteCTA, ItemsBeyondFiveAndAZeroNetValue) {
  struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<std::string> presentes, ausentes;
    bool alertaDoMaximo;
  };
  const auto seisItens = [](TNFSe& n) {
    for (int i = 3; i <= 6; ++i) {
      TItemServicoCollectionItem* item = n.Servico.ItemServico.New();
      item->Quantidade = 1;
      item->Descricao = "Item " + std::to_string(i);
      item->ValorUnitario = 1000 * i;
    }
  };
  const Caso casos[] = {
      {"six items: five groups, the sixth out of the total",
       seisItens,
       {"<Servico5><QuantidadeDoItem>1</QuantidadeDoItem><DescritivoDoItem>Item 5</DescritivoDoItem>",
        "<ValorTotalDosServicos>12250.00</ValorTotalDosServicos>"},
       {"Servico6", "Item 6"},
       true},
      {"a net value of zero carries no tax burden",
       [](TNFSe& n) { n.Servico.Valores.ValorLiquidoNfse = 0; },
       {"<CargaTributariaTotal>0.00</CargaTributariaTotal>"},
       {},
       false},
      {"an unidentified taker has no kind; a person is 2",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPFNaoIdentificada; },
       {"<Tomador><Tipo></Tipo>"},
       {},
       false},
      {"a person taker is 2",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF; },
       {"<Tomador><Tipo>2</Tipo>"},
       {},
       false},
      {"a taker whose form names no country (the RPS form has no key for it) is in Brazil",
       [](TNFSe& n) { n.Tomador.Endereco.CodigoPais = 0; },
       {"<Uf>SP</Uf><CodigoPais>1058</CodigoPais>"},
       {"<CodigoPais>0"},
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n;
    PreencherNotaCTA(n);
    c.ajustar(n);
    const std::string rps = Rps(n);
    for (const std::string& p : c.presentes) EXPECT_NE(rps.find(p), std::string::npos) << p << "\n" << rps;
    for (const std::string& a : c.ausentes) EXPECT_EQ(rps.find(a), std::string::npos) << a;
    EXPECT_EQ(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 5") != std::string::npos,
              c.alertaDoMaximo)
        << alertas;
  }
}

TEST_F(LeiauteCTA, TaxationCodesBothWays) {
  auto& p = *nfse.Provider();
  const std::pair<TTipoTributacaoRPS, const char*> casos[] = {
      {TTipoTributacaoRPS::ttTribnoMun, "0"},          {TTipoTributacaoRPS::ttTribforaMun, "1"},
      {TTipoTributacaoRPS::ttTribforaMunImune, "2"},   {TTipoTributacaoRPS::ttTribforaMunSuspensa, "3"},
      {TTipoTributacaoRPS::ttSimplesNacional, "4"},    {TTipoTributacaoRPS::ttRetidonoMun, "5"},
      {TTipoTributacaoRPS::ttExpServicos, ""},
  };
  for (const auto& [valor, codigo] : casos) EXPECT_EQ(p.TipoTributacaoRPSToStr(valor), codigo);
  bool ok = false;
  EXPECT_EQ(p.StrToTipoTributacaoRPS(ok, "2"), TTipoTributacaoRPS::ttTribnoMunIsento);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToTipoTributacaoRPS(ok, "9"), TTipoTributacaoRPS::ttTribnoMun);
  EXPECT_FALSE(ok);
}

// ---- The provider and its city -------------------------------------------------------------------

// The city's own check of a request: the one file part with its header lines, the key recomputed
// with the openssl tool from the registered CNPJ and access key and the request's stamp.
struct ConferenciaCTA {
  orvo::testing::AlgoritmoResumo algoritmo;
  bool hexAntes;  // the emission: Base64 of the lower-case hexadecimal digest

  std::string operator()(const RecordedRequest& r, std::string& motivo) const {
    const auto f = orvo::testing::DesmontarMultipart(r, motivo);
    if (!motivo.empty()) return "";
    if (f.partes.size() != 1 || !f.partes[0].arquivo) {
      motivo = "one file part is due";
      return "";
    }
    const auto& parte = f.partes[0];
    const std::string arquivo = *parte.arquivo;
    const std::vector<std::string> cabecalhos = {
        "Content-Type: text/xml; charset=Cp1252; name=" + arquivo, "Content-Transfer-Encoding: binary",
        "Content-Disposition: form-data; name=\"" + arquivo + "\"; filename=\"" + arquivo + "\""};
    if (parte.cabecalhos != cabecalhos) {
      motivo = "part header lines differ";
      return "";
    }
    const std::string msg = rtl::Cp1252ToUtf8(parte.bytes);
    const std::string carimbo = ValorCTA(msg, "DataEmissao");
    const std::string texto = rtl::Utf8ToCp1252(kCnpjCTA + kChaveCTA + carimbo);
    const std::string devida =
        hexAntes ? foundation::EncodeBase64(orvo::testing::ResumoPeloOpenssl(texto, algoritmo,
                                                                             orvo::testing::FormaResumo::Hex))
                 : orvo::testing::ResumoPeloOpenssl(texto, algoritmo, orvo::testing::FormaResumo::Base64);
    if (ValorCTA(msg, "ChaveSeguranca") != devida) motivo = "security key refused for stamp " + carimbo;
    if (ValorCTA(msg, "Producao") != "1") motivo = "homologation is Producao 1";
    return motivo.empty() ? msg : "";
  }
};

class CTANaPrefeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    sorteio = dfe::DefinirSorteioNumerico([](int64_t) { return int64_t{0x5E6F7A}; });
    relogio = rtl::SetLocalClock([this] { return agora; });
    TabelaMunicipal t;
    t.provedor = "CTA";
    t.versao = "2.00";
    t.codigoIBGE = "3550308";
    t.nome = "Sao Paulo";
    for (const char* op : {"Recepcionar", "CancelarNFSe"}) t.homologacao[op] = cidade.UrlSemCertificado(kCaminhoCTA);
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& e = nfse.Configuracoes().Geral().Emitente;
    e.CNPJ = kCnpjCTA;
    e.WSChaveAcesso = kChaveCTA;
    e.InscMun = "998877";
  }
  void TearDown() override {
    dfe::DefinirSorteioNumerico(sorteio);
    rtl::SetLocalClock(relogio);
  }
  void Oferecer(orvo::testing::AlgoritmoResumo algoritmo, bool hexAntes, const std::string& resposta) {
    OperacaoPropria op;
    op.caminho = kCaminhoCTA;
    op.desempacotar = ConferenciaCTA{algoritmo, hexAntes};
    op.contentType = "text/xml; charset=utf-8";
    cidade.OferecerProprio(op, {[resposta](const std::string&) { return resposta; }});
  }
  void OferecerEmissao(const std::string& resposta) {
    Oferecer(orvo::testing::AlgoritmoResumo::SHA256, true, resposta);
  }
  void OferecerCancelamento(const std::string& resposta) {
    Oferecer(orvo::testing::AlgoritmoResumo::SHA1, false, resposta);
  }
  const TNFSeEmiteResponse& Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaCTA(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("9", TmodoEnvio::meLoteAssincrono, false);
    return nfse.WebService().Emite();
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento inf;
    inf.NumeroNFSe = "501";
    inf.MotCancelamento = "Valor <errado> & outro";
    return inf;
  }
  const TNFSeCancelaNFSeResponse& Cancelar(const TInfCancelamento& AInf) {
    TInfCancelamento inf = AInf;
    nfse.CancelarNFSe(inf);
    return nfse.WebService().CancelaNFSe();
  }
  TOrvoNFSeProviderCTA200& Provedor() { return dynamic_cast<TOrvoNFSeProviderCTA200&>(*nfse.Provider()); }

  rtl::TDateTime agora = rtl::EncodeDateTime(2024, 7, 15, 9, 5, 7, 0);
  dfe::TSorteioNumerico sorteio;
  rtl::TLocalClock relogio;
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

const std::string kRespostaNfseCTA =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Informacoes>\n  <Nfse><IdentificacaoRps><Numero>77</Numero>"
    "</IdentificacaoRps><NumeroNFSe>501</NumeroNFSe><DataEmissaoNFSe>2024-07-15</DataEmissaoNFSe>"
    "<LinkNFSe>https://cta.test/nfse?n=501&amp;amp;c=X9</LinkNFSe><CodigoVerificacao>X9</CodigoVerificacao></Nfse>\n"
    "</Informacoes>";

TEST_F(CTANaPrefeitura, TheProvidersSettings) {
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_FALSE(g.UseCertificateHTTP);
  EXPECT_FALSE(g.Autenticacao.RequerCertificado);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAcesso);
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
  EXPECT_TRUE(g.ServicosDisponibilizados.CancelarNfse);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteSincrono);
  EXPECT_FALSE(g.ServicosDisponibilizados.ConsultarLote);
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
}

// The batch: one Windows-1252 file part under the drawn boundary, "RpsNfse" with the key the
// city recomputes, homologation as "1", the issuer, the RPS; the city's NFS-e stored in the note.
TEST_F(CTANaPrefeitura, TheBatchCarriesTheKeyTheCityRecomputes) {
  OferecerEmissao(kRespostaNfseCTA);
  const TNFSeEmiteResponse& r = Emitir();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "501");
  EXPECT_EQ(r.CodigoVerificacao, "X9");
  EXPECT_EQ(r.Link, "https://cta.test/nfse?n=501&c=X9");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2024, 7, 15));
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, "501");
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<NumeroNFSe>501</NumeroNFSe>"), std::string::npos);

  const RecordedRequest p = cidade.Servico.Requests().at(0);
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(orvo::testing::ValorDeCabecalho(p, "Content-Type"),
            std::optional<std::string>("multipart/form-data; boundary=\"----=_Part_3_005E6F7A\""));
  const auto mensagens = cidade.Mensagens(kCaminhoCTA);
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  const std::string chave = ValorCTA(m, "ChaveSeguranca");
  EXPECT_EQ(chave.size(), 88u);
  EXPECT_EQ(m, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RpsNfse versao=\"2.00\" Id=\"9\"><ChaveSeguranca>" + chave +
                   "</ChaveSeguranca><Producao>1</Producao><Prestador><DataEmissao>2024-07-15T09:05:07</DataEmissao>"
                   "<Cnpj>45.678.901/0001-23</Cnpj><InscricaoEstadual>123456789</InscricaoEstadual>"
                   "<InscricaoMunicipal>998877</InscricaoMunicipal><OptanteSimplesNacional>1"
                   "</OptanteSimplesNacional><IncentivoFiscalImunidade>2</IncentivoFiscalImunidade></Prestador>"
                   "<ListaRps><Rps><IdentificacaoRps><Numero>77</Numero>" +
                   m.substr(m.find("<DataDeEmissao>")));
  EXPECT_NE(m.find("</Endereco></Rps></ListaRps></RpsNfse>"), std::string::npos) << m;

  // The next second: another key, the city accepts it again.
  agora = rtl::IncSecond(agora);
  Emitir();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto depois = cidade.Mensagens(kCaminhoCTA);
  ASSERT_EQ(depois.size(), 2u);
  EXPECT_EQ(ValorCTA(depois[1], "DataEmissao"), "2024-07-15T09:05:08");
  EXPECT_NE(ValorCTA(depois[1], "ChaveSeguranca"), chave);
  // The same second, the same key.
  EXPECT_EQ(Provedor().ChaveSegurancaEmissao("2024-07-15T09:05:07"), chave);
}

TEST_F(CTANaPrefeitura, RepliesOfTheBatchWithoutANote) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"plain text", "Falha de autenticação", {{"", "Falha de autenticação"}}},
      {"plain text with markup characters", "Chave < invalida & vencida", {{"", "Chave < invalida & vencida"}}},
      {"no NFS-e", "<Informacoes></Informacoes>", {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"the city's messages",
       "<Informacoes><a><mensagem>RPS 77 duplicado</mensagem><mensagem></mensagem></a></Informacoes>",
       {{"", "RPS 77 duplicado"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    OferecerEmissao(c.resposta);
    const TNFSeEmiteResponse& r = Emitir();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_FALSE(r.Sucesso);
  }
}

// The cancellation: "CancelaNfse" with the SHA-1 key the city recomputes, the reason escaped; the
// reply without "<nfse>" read from its root.
TEST_F(CTANaPrefeitura, TheCancellationAndItsReply) {
  OferecerCancelamento(
      "<GerarNfseResposta><numero_nfse>501</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>16/07/2024</data_nfse>"
      "<hora_nfse>10:11:12</hora_nfse><situacao_codigo_nfse>2</situacao_codigo_nfse>"
      "<situacao_descricao_nfse>Cancelada</situacao_descricao_nfse><link_nfse>https://cta.test/n?a=1&amp;b=2"
      "</link_nfse><cod_verificador_autenticidade>X9</cod_verificador_autenticidade></GerarNfseResposta>");
  const TNFSeCancelaNFSeResponse& r = Cancelar(Cancelamento());
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "501");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2024, 7, 16, 10, 11, 12, 0));
  EXPECT_EQ(r.Link, "https://cta.test/n?a=1&b=2");
  EXPECT_EQ(r.Protocolo, "X9");
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos.Items(0)->DescSituacao, "Cancelada");

  const auto mensagens = cidade.Mensagens(kCaminhoCTA);
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string chave = ValorCTA(mensagens[0], "ChaveSeguranca");
  EXPECT_EQ(chave.size(), 28u);
  EXPECT_EQ(mensagens[0], "<CancelaNfse versao=\"2.00\" Id=\"501\"><ChaveSeguranca>" + chave +
                              "</ChaveSeguranca><Producao>1</Producao><Prestador><DataEmissao>2024-07-15T09:05:07"
                              "</DataEmissao><Cnpj>45.678.901/0001-23</Cnpj></Prestador><Nfse><IdentificacaoNfse>"
                              "<Numero>501</Numero><Justificativa>Valor &lt;errado&gt; &amp; outro</Justificativa>"
                              "</IdentificacaoNfse></Nfse></CancelaNfse>");
}

// A refused RPS: the city's message as the error, the RPS state as a summary.
TEST_F(CTANaPrefeitura, ARefusedRpsGivesItsState) {
  OferecerEmissao(
      "<Informacoes><a><mensagem>RPS fora de sequencia</mensagem></a><Rps><NumeroRPS>77</NumeroRPS>"
      "<EstadoDoRPS>Rejeitado</EstadoDoRPS></Rps></Informacoes>");
  const TNFSeEmiteResponse& r = Emitir();
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"", "RPS fora de sequencia"}}));
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.NumeroRps, "77");
  EXPECT_EQ(r.DescSituacao, "Rejeitado");
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos.Items(0)->NumeroRps, "77");
}

// A reply holding "<nfse>" elements: each with its "nf" read and stored in the note of its RPS; one
// without "nf" is skipped.
TEST_F(CTANaPrefeitura, ACancellationReplyWithNfseElements) {
  OferecerEmissao(kRespostaNfseCTA);
  Emitir();
  OferecerCancelamento(
      "<GerarNfseResposta><nfse><rps><nro_recibo_provisorio>77</nro_recibo_provisorio></rps><nf>"
      "<numero_nfse>501</numero_nfse><data_nfse>16/07/2024</data_nfse><hora_nfse>10:11:12</hora_nfse>"
      "<situacao_descricao_nfse>Cancelada</situacao_descricao_nfse></nf></nfse><nfse><rps/></nfse>"
      "</GerarNfseResposta>");
  const TNFSeCancelaNFSeResponse& r = Cancelar(Cancelamento());
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "501");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2024, 7, 16, 10, 11, 12, 0));
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos.Items(0)->DescSituacao, "Cancelada");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<situacao_descricao_nfse>Cancelada"), std::string::npos);
}

// A cancellation reply about another note, or naming none, confirms nothing: "X204" naming what
// came, and another note it brings is not stored.
TEST_F(CTANaPrefeitura, ACancellationReplyAboutAnotherNoteIsNoConfirmation) {
  const std::string outra = "A confirmação é da NFS-e 777, não da NFS-e 501 pedida.";
  const std::string nenhuma = "A resposta não traz a NFS-e 501 com o seu número (numero_nfse).";
  const struct {
    const char* caso;
    std::string resposta;
    std::string erro;
  } casos[] = {
      {"another number", "<GerarNfseResposta><numero_nfse>777</numero_nfse><situacao_descricao_nfse>Cancelada"
                         "</situacao_descricao_nfse></GerarNfseResposta>",
       outra},
      {"no number", "<GerarNfseResposta><situacao_descricao_nfse>Cancelada</situacao_descricao_nfse>"
                    "</GerarNfseResposta>",
       nenhuma},
      {"another note's nfse",
       "<GerarNfseResposta><nfse><rps><nro_recibo_provisorio>77</nro_recibo_provisorio></rps><nf>"
       "<numero_nfse>777</numero_nfse><situacao_descricao_nfse>Cancelada</situacao_descricao_nfse></nf></nfse>"
       "</GerarNfseResposta>",
       outra},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfse.NotasFiscais().Clear();
    OferecerCancelamento(c.resposta);
    const TNFSeCancelaNFSeResponse& r = Cancelar(Cancelamento());
    EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"X204", std::string("Confirmação do Cancelamento não encontrada. ") + c.erro}}));
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.NumeroNota, "");
    EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  }
}

TEST_F(CTANaPrefeitura, AnIncompleteCancellationSendsNothing) {
  struct Caso {
    std::function<void(TInfCancelamento&)> ajustar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {[](TInfCancelamento& i) { i.NumeroNFSe.clear(); }, {{"X108", "Número da NFSe não informado."}}},
      {[](TInfCancelamento& i) { i.MotCancelamento.clear(); }, {{"X110", "Motivo do Cancelamento não informado."}}},
      {[](TInfCancelamento& i) { i = TInfCancelamento{}; }, {{"X108", "Número da NFSe não informado."}}},
  };
  for (const Caso& c : casos) {
    TInfCancelamento inf = Cancelamento();
    c.ajustar(inf);
    EXPECT_EQ(ErrosDaResposta(Cancelar(inf)), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace cta
}  // namespace
}  // namespace orvo::nfse::teste
