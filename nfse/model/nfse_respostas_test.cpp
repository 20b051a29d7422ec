// The responses of the web-service operations: what each Clear resets and what it keeps.
#include "nfse/model/nfse_respostas.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace orvo::nfse {
namespace {

// Fills every field of the base with something, messages and summaries included.
void Encher(TNFSeWebserviceResponse& r) {
  r.Situacao = r.DescSituacao = r.NumeroLote = r.NumeroNota = r.SerieNota = "s";
  r.idNota = r.idRps = r.Link = r.Protocolo = r.NumeroRps = r.SerieRps = r.idEvento = "s";
  r.HtmlRetorno = r.EnvelopeEnvio = r.EnvelopeRetorno = "s";
  r.SetXmlEnvio("<envio/>");
  r.SetXmlRetorno("<retorno/>");
  r.Sucesso = r.SucessoCanc = true;
  r.Data = r.DataCanc = 45000;
  r.tpEvento = TtpEvento::teRejeicaoTomador;
  r.nSeqEvento = 3;
  r.LinkVerificacao = "lv";
  r.Status = 2;
  r.CodigoVerificacao = "cv";
  r.NumNotaSubstituidora = "ns";
  r.PathNome = "/tmp/x.xml";
  r.Erros.New()->Codigo = "E1";
  r.Erros.New()->Codigo = "E2";
  r.Alertas.New()->Codigo = "A1";
  r.Resumos.New()->NumeroNota = "1";
}

// What the base's Clear leaves: everything empty but the fields it keeps.
void ConferirBaseLimpa(const TNFSeWebserviceResponse& r, const char* caso) {
  for (const std::string* t : {&r.Situacao, &r.DescSituacao, &r.NumeroLote, &r.NumeroNota, &r.SerieNota, &r.idNota,
                               &r.idRps, &r.Link, &r.Protocolo, &r.NumeroRps, &r.SerieRps, &r.idEvento,
                               &r.HtmlRetorno, &r.EnvelopeEnvio, &r.EnvelopeRetorno, &r.ArquivoEnvio,
                               &r.ArquivoRetorno})
    EXPECT_EQ(*t, "") << caso;
  EXPECT_FALSE(r.Sucesso) << caso;
  EXPECT_FALSE(r.SucessoCanc) << caso;
  EXPECT_EQ(r.Data, 0) << caso;
  EXPECT_EQ(r.DataCanc, 0) << caso;
  EXPECT_EQ(r.nSeqEvento, 0) << caso;
  EXPECT_EQ(r.Erros.Count() + r.Alertas.Count() + r.Resumos.Count(), 0) << caso;
  EXPECT_EQ(r.LinkVerificacao, "lv") << caso;
  EXPECT_EQ(r.Status, 2) << caso;
  EXPECT_EQ(r.PathNome, "/tmp/x.xml") << caso;
}

TEST(RespostasNFSe, TheBaseClearEmptiesTheOutcomeAndKeepsFiveFields) {
  TNFSeWebserviceResponse r;
  Encher(r);
  r.Clear();
  ConferirBaseLimpa(r, "base");
  EXPECT_EQ(r.tpEvento, TtpEvento::teCancelamento);
  EXPECT_EQ(r.CodigoVerificacao, "cv");
  EXPECT_EQ(r.NumNotaSubstituidora, "ns");
}

TEST(RespostasNFSe, EachOperationResetsItsOwnFields) {
  TWebServices ws;
  {
    auto& r = ws.Emite();
    Encher(r);
    r.MaxRps = r.MinRps = 5;
    r.ModoEnvio = TmodoEnvio::meUnitario;
    r.NomeArq = "a";
    r.ChaveNotaNacional = "k";
    r.Clear();
    ConferirBaseLimpa(r, "Emite");
    EXPECT_EQ(r.MaxRps + r.MinRps, 0);
    EXPECT_EQ(r.ModoEnvio, TmodoEnvio::meLoteAssincrono);
    EXPECT_EQ(r.CodigoVerificacao + r.NomeArq, "");
    EXPECT_EQ(r.ChaveNotaNacional, "k");
  }
  {
    auto& r = ws.ConsultaSituacao();
    Encher(r);
    r.Clear();
    ConferirBaseLimpa(r, "ConsultaSituacao");
    EXPECT_EQ(r.tpEvento, TtpEvento::teNenhum);
  }
  {
    auto& r = ws.ConsultaLoteRps();
    Encher(r);
    r.Clear();
    ConferirBaseLimpa(r, "ConsultaLoteRps");
    EXPECT_EQ(r.CodigoVerificacao, "");
  }
  {
    auto& r = ws.ConsultaNFSeporRps();
    Encher(r);
    r.TipoRps = r.CNPJCPFTomador = "t";
    r.Cancelamento.Motivo = "m";
    r.InfConsultaNFSe.Pagina = 9;
    r.Clear();
    ConferirBaseLimpa(r, "ConsultaNFSeporRps");
    EXPECT_EQ(r.TipoRps + r.CNPJCPFTomador + r.CodigoVerificacao + r.NumNotaSubstituidora, "");
    EXPECT_EQ(r.Cancelamento.Motivo, "");
    EXPECT_EQ(r.InfConsultaNFSe.Pagina, 1);
  }
  {
    auto& r = ws.ConsultaNFSe();
    EXPECT_EQ(r.Metodo, TMetodo::tmConsultarNFSe);
    Encher(r);
    r.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    r.InfConsultaNFSe.NumeroIniNFSe = "1";
    r.Clear();
    ConferirBaseLimpa(r, "ConsultaNFSe");
    EXPECT_EQ(r.Metodo, TMetodo::tmConsultarNFSe);
    EXPECT_EQ(r.InfConsultaNFSe.NumeroIniNFSe, "");
  }
  {
    auto& r = ws.ConsultaLinkNFSe();
    Encher(r);
    r.Metodo = TMetodo::tmTodos;
    r.InfConsultaLinkNFSe().NumeroNFSe = "1";
    r.Clear();
    ConferirBaseLimpa(r, "ConsultaLinkNFSe");
    EXPECT_EQ(r.Metodo, TMetodo::tmConsultarLinkNFSe);
    EXPECT_EQ(r.InfConsultaLinkNFSe().NumeroNFSe, "");
  }
  for (TNFSeCancelaNFSeResponse* r : {static_cast<TNFSeCancelaNFSeResponse*>(&ws.CancelaNFSe()),
                                      static_cast<TNFSeCancelaNFSeResponse*>(&ws.SubstituiNFSe())}) {
    Encher(*r);
    r->InfCancelamento.MotCancelamento = "erro";
    r->InfCancelamento.CodMunicipio = 4106902;
    r->RetCancelamento().MsgCanc = "ok";
    r->RetCancelamento().NotasCanceladas.New();
    r->Clear();
    ConferirBaseLimpa(*r, "CancelaNFSe");
    EXPECT_EQ(r->InfCancelamento.MotCancelamento, "");
    EXPECT_EQ(r->InfCancelamento.CodMunicipio, 0);
    EXPECT_EQ(r->RetCancelamento().MsgCanc, "");
    EXPECT_EQ(r->RetCancelamento().NotasCanceladas.Count(), 0);
  }
  {
    auto& r = ws.SubstituiNFSe();
    r.PedCanc = r.NumNotaSubstituida = "p";
    r.Clear();
    EXPECT_EQ(r.PedCanc + r.NumNotaSubstituida, "pp") << "the substitution's own fields are kept";
  }
  {
    auto& r = ws.GerarToken();
    Encher(r);
    r.Token = "t";
    r.DataExpiracao = 1;
    r.Clear();
    ConferirBaseLimpa(r, "GerarToken");
    EXPECT_EQ(r.Token, "");
    EXPECT_EQ(r.DataExpiracao, 0);
  }
  {
    auto& r = ws.EnviarEvento();
    Encher(r);
    r.Token = "t";
    r.DataExpiracao = 1;
    r.InfEvento.pedRegEvento.xMotivo = "motivo";
    r.Clear();
    ConferirBaseLimpa(r, "EnviarEvento");
    EXPECT_EQ(r.Token, "");
    EXPECT_EQ(r.DataExpiracao, 0);
    EXPECT_EQ(r.InfEvento.pedRegEvento.xMotivo, "motivo") << "the event request is kept";
  }
  {
    auto& r = ws.ConsultarEvento();
    Encher(r);
    r.ChaveNFSe = "k";
    r.Clear();
    ConferirBaseLimpa(r, "ConsultarEvento");
    EXPECT_EQ(r.ChaveNFSe, "");
    EXPECT_EQ(r.tpEvento, TtpEvento::teNenhum);
  }
  {
    auto& r = ws.ConsultarDFe();
    Encher(r);
    r.NSU = 10;
    r.ChaveNFSe = r.Cnpj = "k";
    r.Clear();
    ConferirBaseLimpa(r, "ConsultarDFe");
    EXPECT_EQ(r.NSU, -1);
    EXPECT_EQ(r.ChaveNFSe + r.Cnpj, "");
  }
  {
    auto& r = ws.ConsultarParam();
    Encher(r);
    r.tpParamMunic = TParamMunic::pmBeneficios;
    r.CodigoMunicipio = 1;
    r.CodigoServico = r.NumeroBeneficio = "x";
    r.Competencia = 2;
    r.Parametros.Add("a=1");
    r.Clear();
    ConferirBaseLimpa(r, "ConsultarParam");
    EXPECT_EQ(r.tpParamMunic, TParamMunic::pmConvenio);
    EXPECT_EQ(r.CodigoMunicipio, 0);
    EXPECT_EQ(r.CodigoServico + r.NumeroBeneficio, "");
    EXPECT_EQ(r.Competencia, 0);
    EXPECT_EQ(r.Parametros.Count(), 0);
  }
  {
    auto& r = ws.ConsultarSeqRps();
    Encher(r);
    r.CodCid = r.IMPrestador = r.CPFCNPJRemetente = "x";
    r.NroUltimoRps = 7;
    r.Clear();
    ConferirBaseLimpa(r, "ConsultarSeqRps");
    EXPECT_EQ(r.CodCid + r.IMPrestador + r.CPFCNPJRemetente, "");
    EXPECT_EQ(r.NroUltimoRps, 0);
  }
  {
    auto& r = ws.ObterDANFSE();
    Encher(r);
    r.Metodo = TMetodo::tmTodos;
    r.ChaveNFSe = "k";
    r.Clear();
    ConferirBaseLimpa(r, "ObterDANFSE");
    EXPECT_EQ(r.Metodo, TMetodo::tmObterDANFSE);
    EXPECT_EQ(r.ChaveNFSe, "");
  }
}

TEST(RespostasNFSe, ACancellationNeedsADateAndAReason) {
  struct {
    double data;
    const char* motivo;
    bool cancelada;
  } const casos[] = {{45000, "Erro na emissão", true}, {45000, "  \t", false}, {45000, "", false},
                     {0, "Erro", false}, {-1, "Erro", false}};
  for (const auto& c : casos) {
    TNFSeCancelamento canc;
    canc.DataHora = c.data;
    canc.Motivo = c.motivo;
    EXPECT_EQ(canc.Cancelada(), c.cancelada) << c.data << " \"" << c.motivo << "\"";
  }
}

TEST(RespostasNFSe, RequestAndReplyHaveTwoNamesEach) {
  TNFSeWebserviceResponse r;
  r.SetXmlEnvio("<a/>");
  EXPECT_EQ(r.ArquivoEnvio, "<a/>");
  r.ArquivoRetorno = "<b/>";
  EXPECT_EQ(r.XmlRetorno(), "<b/>");
}

TEST(RespostasNFSe, MessageListsOwnTheirItemsAndCheckPositions) {
  TNFSeWebserviceResponse r;
  r.Erros.New()->Codigo = "E1";
  auto item = std::make_unique<TNFSeEventoCollectionItem>();
  item->Codigo = "E0";
  r.Erros.Insert(0, std::move(item));
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "E0");
  EXPECT_EQ(r.Erros.Items(1)->Codigo, "E1");
  EXPECT_THROW(r.Erros.Items(2), rtl::EListError);
  EXPECT_THROW(r.Resumos.Items(0), rtl::EListError);
  EXPECT_THROW(r.Erros.Insert(5, std::make_unique<TNFSeEventoCollectionItem>()), rtl::EListError);
  EXPECT_EQ(r.Erros.Count(), 2);
}

TEST(RespostasNFSe, NewResponsesHoldTheirParameterObjects) {
  TWebServices ws;
  EXPECT_EQ(ws.ConsultaNFSe().InfConsultaNFSe.Pagina, 1);
  EXPECT_EQ(ws.ConsultaLinkNFSe().Metodo, TMetodo::tmConsultarLinkNFSe);
  EXPECT_EQ(ws.ObterDANFSE().Metodo, TMetodo::tmObterDANFSE);
  EXPECT_EQ(ws.EnviarEvento().InfEvento.pedRegEvento.tpEvento, TtpEvento::teCancelamento);
  EXPECT_EQ(ws.ConsultarDFe().NSU, 0);
  EXPECT_FALSE(ws.Emite().Sucesso);
  TNFSeParamsResponse p;
  p.Xml = p.TagEnvio = p.Prefixo = p.Prefixo2 = p.NameSpace = p.NameSpace2 = "x";
  p.IdAttr = p.Versao = p.Serie = p.Motivo = p.CodigoVerificacao = "x";
  p.Clear();
  EXPECT_EQ(p.Xml + p.TagEnvio + p.Prefixo + p.Prefixo2 + p.NameSpace + p.NameSpace2 + p.IdAttr + p.Versao + p.Serie +
                p.Motivo + p.CodigoVerificacao,
            "");
}

}  // namespace
}  // namespace orvo::nfse
