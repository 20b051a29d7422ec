// Centi: the service group as the writer writes it, the code tables in both directions, the reader's
// rules for values, taker and information, and the provider against a Centi city on the loopback
// service: the unit send inside one JSON line with the credentials (the XML checked against Centi's
// schema and its exclusive-canonicalisation signature verified), the cancellation and its replies,
// the credentials the transport refuses to go without.
#include "nfse/providers/centi/nfse_provider_centi.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "dfe/security/dfe_ssl.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace centi {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using json = nlohmann::ordered_json;

const std::string kUsuarioCenti = "loja.centi";
const std::string kSenhaCenti = "s3nha\"com\\aspas";
const fs::path kEsquemaCenti = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Centi" / "nfse.xsd";

std::string CaminhoCenti(const std::string& chave) { return "/centi/" + chave; }

// A note as Centi takes it: no NBS (Centi's published schema has none), a taker in the city.
void PreencherNotaCenti(TNFSe& n) {
  PreencherNotaAbrasf2(n);
  n.Servico.CodigoNBS.clear();
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteCenti : public ::testing::Test {
 protected:
  LeiauteCenti() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proCenti, TVersaoNFSe::ve202);
  }
  IOrvoNFSeXProvider& Provedor() { return *nfse.Provider(); }
  TNFSe Ler(const std::string& xml) { return NotaLidaPeloProvedor(nfse, xml); }
  TOrvoNFSeX nfse;
};

// Centi offers the unit send, the query by RPS and the cancellation, and nothing else: a caller
// choosing a send mode or a query by these flags never picks one Centi's client cannot make.
TEST_F(LeiauteCenti, OffersOnlyTheUnitSendTheQueryByRpsAndTheCancellation) {
  const TOrvoNFSeXServicosDispobilizados& s = Provedor().ConfigGeral().ServicosDisponibilizados;
  TOrvoNFSeXServicosDispobilizados esperados;
  esperados.EnviarUnitario = esperados.ConsultarRps = esperados.CancelarNfse = true;
  const std::pair<const char*, bool TOrvoNFSeXServicosDispobilizados::*> flags[] = {
      {"EnviarLoteAssincrono", &TOrvoNFSeXServicosDispobilizados::EnviarLoteAssincrono},
      {"EnviarLoteSincrono", &TOrvoNFSeXServicosDispobilizados::EnviarLoteSincrono},
      {"EnviarUnitario", &TOrvoNFSeXServicosDispobilizados::EnviarUnitario},
      {"ConsultarSituacao", &TOrvoNFSeXServicosDispobilizados::ConsultarSituacao},
      {"ConsultarLote", &TOrvoNFSeXServicosDispobilizados::ConsultarLote},
      {"ConsultarRps", &TOrvoNFSeXServicosDispobilizados::ConsultarRps},
      {"ConsultarNfse", &TOrvoNFSeXServicosDispobilizados::ConsultarNfse},
      {"ConsultarFaixaNfse", &TOrvoNFSeXServicosDispobilizados::ConsultarFaixaNfse},
      {"ConsultarServicoPrestado", &TOrvoNFSeXServicosDispobilizados::ConsultarServicoPrestado},
      {"ConsultarServicoTomado", &TOrvoNFSeXServicosDispobilizados::ConsultarServicoTomado},
      {"CancelarNfse", &TOrvoNFSeXServicosDispobilizados::CancelarNfse},
      {"SubstituirNfse", &TOrvoNFSeXServicosDispobilizados::SubstituirNfse},
  };
  for (const auto& [nome, flag] : flags) EXPECT_EQ(s.*flag, esperados.*flag) << nome;
  EXPECT_EQ(Provedor().ConfigGeral().ModoEnvio, TmodoEnvio::meUnitario);
}

TEST_F(LeiauteCenti, TheServiceGroupInCentisOrder) {
  struct Caso {
    std::string nbs;
    std::string devido;  // empty: no element
  };
  const Caso casos[] = {{"12345", "<CodigoNbs>000012345</CodigoNbs>"},
                        {"1150210001", "<CodigoNbs>115021000</CodigoNbs>"},
                        {"", ""}};
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaCenti(n);
    n.Servico.CodigoNBS = c.nbs;
    const std::string rps = DocumentoDoEscritor(nfse, n);
    const size_t servico = rps.find("</Valores>");
    ASSERT_NE(servico, std::string::npos) << rps;
    const std::string resto = rps.substr(servico);
    EXPECT_EQ(resto.rfind("</Valores><IssRetido>1</IssRetido><ItemListaServico>107</ItemListaServico>" + c.devido +
                              "<CodigoTributacaoMunicipio>010700</CodigoTributacaoMunicipio>"
                              "<Discriminacao>Suporte tecnico;Dezembro</Discriminacao>"
                              "<CodigoMunicipio>3550308</CodigoMunicipio>",
                          0),
              0u)
        << resto;
    for (const char* ausente : {"<ExigibilidadeISS>", "<Competencia>", "<OptanteSimplesNacional>", "<CodigoCnae>",
                                "<ResponsavelRetencao>", "<IncentivoFiscal>"})
      EXPECT_EQ(rps.find(ausente), std::string::npos) << ausente;
  }
}

TEST_F(LeiauteCenti, TheRetentionCodesDifferByDirection) {
  IOrvoNFSeXProvider& p = Provedor();
  EXPECT_EQ(p.SituacaoTributariaToStr(TnfseSituacaoTributaria::stNormal), "2");
  EXPECT_EQ(p.SituacaoTributariaToStr(TnfseSituacaoTributaria::stRetencao), "1");
  EXPECT_EQ(p.SituacaoTributariaToStr(TnfseSituacaoTributaria::stSubstituicao), "");
  EXPECT_EQ(p.SituacaoTributariaDescricao(TnfseSituacaoTributaria::stNormal), "0 - Não");
  struct Caso {
    const char* texto;
    TnfseSituacaoTributaria valor;
    bool ok;
  };
  for (const Caso& c : {Caso{"0", TnfseSituacaoTributaria::stNormal, true},
                        Caso{"1", TnfseSituacaoTributaria::stRetencao, true},
                        Caso{"2", TnfseSituacaoTributaria::stSubstituicao, true},
                        Caso{"", TnfseSituacaoTributaria::stNenhum, true},
                        Caso{"9", TnfseSituacaoTributaria::stNormal, false}}) {
    bool ok = !c.ok;
    EXPECT_EQ(p.StrToSituacaoTributaria(ok, c.texto), c.valor) << c.texto;
    EXPECT_EQ(ok, c.ok) << c.texto;
  }
  struct CasoSimNao {
    const char* texto;
    TnfseSimNao valor;
    bool ok;
  };
  for (const CasoSimNao& c : {CasoSimNao{"s", TnfseSimNao::snSim, true}, CasoSimNao{"N", TnfseSimNao::snNao, true},
                              CasoSimNao{"", TnfseSimNao::snNao, true}, CasoSimNao{"X", TnfseSimNao::snSim, false}}) {
    bool ok = !c.ok;
    EXPECT_EQ(p.StrToSimNao(ok, c.texto), c.valor) << c.texto;
    EXPECT_EQ(ok, c.ok) << c.texto;
  }
}

// An NFS-e of Centi with the parts each case changes.
std::string NfseCenti(const std::string& valoresNfse, const std::string& valores, const std::string& extraInf,
                      const std::string& tomador, const std::string& statusRps) {
  return "<CompNfse><Nfse><InfNfse Id=\"N901\"><Numero>901</Numero><CodigoVerificacao>CV9</CodigoVerificacao>"
         "<DataEmissao>2026-12-14T11:00:00</DataEmissao><IdentificacaoRps>42</IdentificacaoRps>" + extraInf +
         "<ValoresNfse>" + valoresNfse + "</ValoresNfse><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
         "<Rps><IdentificacaoRps><Numero>42</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps>"
         "<DataEmissao>2026-12-14T10:30:00</DataEmissao><Status>" + statusRps + "</Status></Rps>"
         "<Servico><Valores>" + valores + "</Valores><ItemListaServico>0107</ItemListaServico>"
         "<Discriminacao>Suporte</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>"
         "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal>"
         "</Prestador>" + tomador +
         "<InformacoesComplementares>Da declaracao</InformacoesComplementares></InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

const std::string kTomadorCenti =
    "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj></IdentificacaoTomador>"
    "<RazaoSocial>Cliente A &amp;amp; B</RazaoSocial></TomadorServico>";

TEST_F(LeiauteCenti, TheReaderKeepsCentisRulesForValues) {
  struct Caso {
    const char* nome;
    std::string valoresNfse, valores;
    double pis, servicos, liquido;
  };
  const Caso casos[] = {
      {"the NFS-e's PIS wins", "<ValorPis>10.00</ValorPis><ValorServicos>100.00</ValorServicos>",
       "<ValorServicos>100.00</ValorServicos><ValorPis>12.00</ValorPis>", 10, 100, 90},
      {"the declaration's PIS where the NFS-e has none", "<ValorServicos>100.00</ValorServicos>",
       "<ValorServicos>100.00</ValorServicos><ValorPis>12.00</ValorPis>", 12, 100, 88},
      {"the services value from the net value", "<ValorLiquidoNfse>100.00</ValorLiquidoNfse>", "", 0, 100, 100},
      {"the net value is always worked out", "<ValorServicos>200.00</ValorServicos><ValorLiquidoNfse>5.00"
       "</ValorLiquidoNfse><ValorCofins>3.00</ValorCofins>",
       "<OutrasRetencoes>7.00</OutrasRetencoes><DescontoIncondicionado>10.00</DescontoIncondicionado>", 0, 200, 180},
  };
  for (const Caso& c : casos) {
    const TNFSe n = Ler(NfseCenti(c.valoresNfse, c.valores, "", kTomadorCenti, "1"));
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorPis, c.pis) << c.nome;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, c.servicos) << c.nome;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, c.liquido) << c.nome;
  }
}

TEST_F(LeiauteCenti, TheReaderFindsTakerInformationAndStatus) {
  struct Caso {
    const char* nome;
    std::string tomador, extraInf, statusRps;
    std::string email, informacoes;
    TStatusNFSe situacao;
  };
  const Caso casos[] = {
      {"TomadorServico, the declaration's information", kTomadorCenti, "", "1", "", "Da declaracao",
       TStatusNFSe::snNormal},
      {"Tomador with address and contact inside the identification",
       "<Tomador><IdentificacaoTomador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><RazaoSocial>Cliente A &amp;amp; "
       "B</RazaoSocial><Endereco><Endereco>Rua A</Endereco><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf>"
       "</Endereco><Contato><Email>c@x.com.br</Email></Contato></IdentificacaoTomador></Tomador>",
       "<Observacao>Da nota</Observacao>", "2", "c@x.com.br", "Da nota", TStatusNFSe::snCancelado},
  };
  for (const Caso& c : casos) {
    const TNFSe n = Ler(NfseCenti("<ValorServicos>100.00</ValorServicos>", "", c.extraInf, c.tomador, c.statusRps));
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe) << c.nome;
    EXPECT_EQ(n.Numero, "901") << c.nome;
    EXPECT_EQ(n.InfID.ID, "N901") << c.nome;
    EXPECT_EQ(n.IdentificacaoRps.Numero, "42") << c.nome;
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678000195") << c.nome;
    EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente A & B") << c.nome;
    EXPECT_EQ(n.Tomador.Contato.Email, c.email) << c.nome;
    EXPECT_EQ(n.InformacoesComplementares, c.informacoes) << c.nome;
    EXPECT_EQ(n.SituacaoNfse, c.situacao) << c.nome;
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181") << c.nome;
  }
}

TEST_F(LeiauteCenti, EmptyOrRootlessTextsAreRefused) {
  for (const auto& [texto, mensagem] : {std::pair<std::string, std::string>{"", "Arquivo xml não carregado."},
                                        std::pair<std::string, std::string>{"texto sem elemento", "Arquivo xml vazio."}}) {
    TNFSe n;
    TtpXML tipo{};
    std::string tratado;
    try {
      nfse.Provider()->LerXML(texto, n, tipo, tratado);
      ADD_FAILURE() << "no exception for \"" << texto << "\"";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), mensagem);
    }
  }
}

// ---- The provider and its city -------------------------------------------------------------------

// The JSON object of a request: one line, the three members, the city's credentials.
std::string ConferirCorpoCenti(const RecordedRequest& r) {
  if (r.body.find('\n') != std::string::npos || r.body.find('\r') != std::string::npos) return "a line break";
  if (r.Header("Content-Type").rfind("application/json", 0) != 0) return "content type " + r.Header("Content-Type");
  const json j = json::parse(r.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "no JSON object";
  for (const char* membro : {"xml", "usuario", "senha"})
    if (!j.contains(membro) || !j[membro].is_string()) return std::string("no member ") + membro;
  if (j["usuario"] != kUsuarioCenti || j["senha"] != kSenhaCenti) return "wrong credentials";
  return "";
}

std::string XmlDoCorpoCenti(const RecordedRequest& r, std::string&) { return json::parse(r.body)["xml"]; }

class CentiNaPrefeitura : public ::testing::Test {
 protected:
  CentiNaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "Centi";
    t.versao = "2.02";
    for (const char* chave : {"GerarNFSe", "ConsultarNFSeRps", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.Url(CaminhoCenti(chave));
      t.producao[chave] = cidade.Url(CaminhoCenti(chave));
    }
    // The provider validates against Centi's schema too.
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = false;
    LigarEsquemaUnico(pasta.path() / "esquemas", kEsquemaCenti.parent_path(), "nfse.xsd");
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSUser = kUsuarioCenti;
    nfse.Configuracoes().Geral().Emitente.WSSenha = kSenhaCenti;
    nfse.Configuracoes().WebServices().Salvar = true;
  }
  void Oferecer(const std::string& chave, bool assinada, PrefeituraDeTeste::Resposta resposta) {
    OperacaoPropria op;
    op.caminho = CaminhoCenti(chave);
    op.conferencias = {ConferirCorpoCenti};
    op.desempacotar = XmlDoCorpoCenti;
    op.esquema = kEsquemaCenti;
    op.assinada = assinada;
    op.contentType = "application/xml; charset=utf-8";
    cidade.OferecerProprio(op, {std::move(resposta)});
  }
  void Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaCenti(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  }
  TInfCancelamento Cancelamento(const std::string& motivo) {
    TInfCancelamento inf;
    inf.NumeroNFSe = "901";
    inf.CodCancelamento = "1";
    inf.CodVerificacao = "CV9";
    inf.ChaveNFSe = "N901";
    inf.MotCancelamento = motivo;
    return inf;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(CentiNaPrefeitura, TheUnitSendTravelsAsOneJsonLine) {
  // The RPS signature is made over the RPS inside the declaration, the only element Centi's schema
  // gives an Id, and names it: the city verifies it.
  Oferecer("GerarNFSe", true, [](const std::string&) {
    return "<GerarNfseResposta><ListaNfse>" +
           NfseCenti("<ValorServicos>1000.00</ValorServicos>", "", "", kTomadorCenti, "1") +
           "</ListaNfse></GerarNfseResposta>";
  });
  const dfe::TSSLC14NMode antes = nfse.SSL().SSLC14NMode;
  Emitir();
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.CodigoVerificacao, "CV9");
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "901");
  EXPECT_EQ(nfse.SSL().SSLC14NMode, antes);

  const auto mensagens = cidade.Mensagens(CaminhoCenti("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind(std::string("<GerarNfseEnvio xmlns=\"") + kNameSpaceCenti + "\">", 0), 0u)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find("<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\">"),
            std::string::npos)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Rps Id=\"Rps_42B\">"), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Reference URI=\"#Rps_42B\">"), std::string::npos) << mensagens[0];
  // The saved copies show the password masked.
  for (const std::string& salvo : ArquivosSalvos(pasta.path(), "-env"))
    EXPECT_EQ(salvo.find("s3nha"), std::string::npos);
}

TEST_F(CentiNaPrefeitura, WithoutTheUserNothingIsSent) {
  nfse.Configuracoes().Geral().Emitente.WSUser.clear();
  Emitir();
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X999", "Erro de Conexão: O provedor Centi necessita que a propriedade: "
                                "Configuracoes.Geral.Emitente.WSUser seja informada."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

TEST_F(CentiNaPrefeitura, TheCancellationAndItsConfirmation) {
  struct Caso {
    const char* nome;
    std::string motivo;
    std::string nfse;  // what the reply's "Nfse" holds
    Mensagens erros;
  };
  const Mensagens naoConfirmada{{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e "
                                         "901 com o estado cancelado (Status 3)."}};
  const Caso casos[] = {
      {"confirmed, a reason with blanks and markup", "  Erro <&>  ",
       "<InfNfse><Numero>901</Numero><Status>3</Status></InfNfse>", {}},
      {"a status other than cancelled", "", "<InfNfse><Numero>901</Numero><Status>1</Status></InfNfse>",
       naoConfirmada},
      {"another note, cancelled", "", "<InfNfse><Numero>902</Numero><Status>3</Status></InfNfse>", naoConfirmada},
      {"a note without its data", "", "", naoConfirmada},
  };
  for (const Caso& c : casos) {
    const std::string corpo = c.nfse;
    Oferecer("CancelarNFSe", true, [corpo](const std::string&) {
      return "<CancelarNfseResposta><ListaNfse><CompNfse><Nfse>" + corpo +
             "</Nfse></CompNfse></ListaNfse></CancelarNfseResposta>";
    });
    TInfCancelamento inf = Cancelamento(c.motivo);
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros) << c.nome;
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{}) << c.nome;
    const std::string pedido = cidade.Mensagens(CaminhoCenti("CancelarNFSe")).back();
    if (c.motivo.empty())
      EXPECT_EQ(pedido.find("DescricaoCancelamento"), std::string::npos) << pedido;
    else
      EXPECT_NE(pedido.find("<CodigoVerificacao>CV9</CodigoVerificacao><DescricaoCancelamento>Erro &lt;&amp;&gt;"
                            "</DescricaoCancelamento><Id>N901</Id>"),
                std::string::npos)
          << pedido;
  }
}

// The query by RPS: the note found by its RPS, a confirmed cancellation read.
TEST_F(CentiNaPrefeitura, TheQueryByRpsReadsTheNoteAndItsCancellation) {
  Oferecer("ConsultarNFSeRps", false, [](const std::string&) {
    std::string comp = NfseCenti("<ValorServicos>1000.00</ValorServicos>", "", "", kTomadorCenti, "1");
    comp.insert(comp.size() - std::string("</CompNfse>").size(),
                "<NfseCancelamento><Confirmacao><DataHora>2026-12-15T09:00:00</DataHora></Confirmacao>"
                "</NfseCancelamento>");
    return "<ConsultarNfseRpsResposta><ListaNfse>" + comp + "</ListaNfse></ConsultarNfseRpsResposta>";
  });
  nfse.NotasFiscais().Clear();
  PreencherNotaCenti(nfse.NotasFiscais().New()->NFSe());
  nfse.ConsultarNFSePorRps("42", "B", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.Situacao, "Nota Cancelada");
  EXPECT_EQ(r.DataCanc, rtl::EncodeDateTime(2026, 12, 15, 9, 0, 0, 0));
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "901");
}

}  // namespace centi
}  // namespace
}  // namespace orvo::nfse::teste
