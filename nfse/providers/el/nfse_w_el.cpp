// nfse/providers/el/nfse_w_el.cpp — EL's RPS document.
#include "nfse/providers/el/nfse_w_el.h"

#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;
using foundation::FiltrarDigitos;

namespace {

// The most "Servico" elements the layout takes in one RPS.
constexpr int kMaximoServicosEL = 50;

// "2" for a CNPJ (more than 11 digits), "1" for a CPF.
std::string IndicacaoCpfCnpjEL(const std::string& ADigitos) { return ADigitos.size() > 11 ? "2" : "1"; }

// The last 15 characters of fifteen zeros followed by the text.
std::string UltimosQuinze(const std::string& ATexto) {
  const std::string t = std::string(15, '0') + ATexto;
  return t.substr(t.size() - 15);
}

}  // namespace

std::string TNFSeW_EL::ComQuebraDoProvedor(const std::string& ATexto) {
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  // The form's line-break mark and a real line break both go as EL's break, which the reader turns
  // back into a line break.
  return foundation::TrocarQuebrasDeLinha(foundation::SubstituirTextoRapido(ATexto, Opcoes().QuebraLinha, quebra),
                                          quebra);
}

void TNFSeW_EL::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();
  const TOrvoNFSeXConfigParams& params = Owner().ConfigGeral().Params;
  FormatoItemListaServico = params.TemParametro("NaoFormatarItemServico")
                                ? TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda
                                : TFormatoItemListaServico::filsNaoSeAplica;
  DivAliq100 = !params.TemParametro("NaoDividir100");
}

bool TNFSeW_EL::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  TNFSe& n = *NFSe;
  TNode raiz = NovoElemento("Rps");
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor, const char* descricao = "") {
    if (TNode no = GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, descricao)) rps->AppendChild(std::move(no));
  };

  n.InfID.ID = UltimosQuinze(FiltrarDigitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie);
  campo(tcStr, "Id", 1, 15, 1, n.InfID.ID);
  campo(tcStr, "LocalPrestacao", 1, 1, 1,
        n.Prestador.Endereco.CodigoMunicipio == n.Servico.CodigoMunicipio ? "2" : "1");
  campo(tcStr, "IssRetido", 1, 1, 1, Owner().SituacaoTributariaToStr(n.Servico.Valores.IssRetido));
  campo(tcDatHor, "DataEmissao", 19, 19, 1, n.DataEmissao, "Data e Hora de Emissão");
  rps->AppendChild(GravarIdentificacaoRps());
  rps->AppendChild(GravarDadosPrestador());
  rps->AppendChild(GravarDadosTomador());
  if (!n.Intermediario.RazaoSocial.empty() || !n.Intermediario.Identificacao.CpfCnpj.empty())
    rps->AppendChild(GravarIntermediario());
  rps->AppendChild(GravarServicos());
  rps->AppendChild(GravarValores());
  if (!n.RpsSubstituido.Numero.empty()) {
    TNode substituido = NovoElemento("RpsSubstituido");
    const std::string id = foundation::PreencherComZeros(
        rtl::Trim(FiltrarDigitos(n.RpsSubstituido.Numero) + n.RpsSubstituido.Serie), 15);
    if (TNode no = GerarCampo(tcStr, "#1", "Id", 1, 15, 1, id)) substituido->AppendChild(std::move(no));
    rps->AppendChild(std::move(substituido));
  }
  campo(tcStr, "Observacao", 1, 255, 0, ComQuebraDoProvedor(n.OutrasInformacoes));
  campo(tcStr, "Status", 1, 1, 1, Owner().StatusRPSToStr(n.StatusRps));
  campo(tcStr, "CodigoMunicipioPrestacao", 7, 7, 0, FiltrarDigitos(n.Servico.CodigoMunicipio));
  return true;
}

TNFSeWClass::TNode TNFSeW_EL::GravarIdentificacaoRps() {
  const TIdentificacaoRps& id = NFSe->IdentificacaoRps;
  TNode no = NovoElemento("IdentificacaoRps");
  no->AppendChild(GerarCampo(tcStr, "#1", "Numero", 1, 15, 1, FiltrarDigitos(id.Numero), "Numero do RPS"));
  no->AppendChild(GerarCampo(tcStr, "#1", "Serie", 1, 5, 1, id.Serie, "Serie do RPS"));
  no->AppendChild(GerarCampo(tcStr, "#1", "Tipo", 1, 1, 1, Owner().TipoRPSToStr(id.Tipo), "Tipo do RPS"));
  return no;
}

TNFSeWClass::TNode TNFSeW_EL::GravarIdentificacao(const char* ATag, const TIdentificacao& AId) {
  TNode no = NovoElemento(ATag);
  const std::string doc = FiltrarDigitos(AId.CpfCnpj);
  no->AppendChild(GerarCampo(tcStr, "#1", "CpfCnpj", 11, 14, 1, doc));
  no->AppendChild(GerarCampo(tcStr, "#1", "IndicacaoCpfCnpj", 1, 1, 1, IndicacaoCpfCnpjEL(doc)));
  if (TNode im = GerarCampo(tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, AId.InscricaoMunicipal))
    no->AppendChild(std::move(im));
  return no;
}

TNFSeWClass::TNode TNFSeW_EL::GravarDadosPrestador() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento("DadosPrestador");
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    if (TNode c = GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor)) no->AppendChild(std::move(c));
  };
  no->AppendChild(GravarIdentificacao("IdentificacaoPrestador", n.Prestador.IdentificacaoPrestador));
  campo(tcStr, "RazaoSocial", 1, 115, 0, n.Prestador.RazaoSocial);
  campo(tcStr, "NomeFantasia", 1, 115, 0, n.Prestador.NomeFantasia);
  campo(tcStr, "IncentivadorCultural", 1, 1, 1, Owner().SimNaoToStr(n.IncentivadorCultural));
  campo(tcStr, "OptanteSimplesNacional", 1, 1, 1, Owner().SimNaoToStr(n.OptanteSimplesNacional));
  campo(tcStr, "NaturezaOperacao", 1, 1, 1, NaturezaOperacaoParaStr(n.NaturezaOperacao));
  campo(tcStr, "RegimeEspecialTributacao", 1, 1, 1, Owner().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  no->AppendChild(GravarEndereco(n.Prestador.Endereco));
  no->AppendChild(GravarContato(n.Prestador.Contato));
  return no;
}

TNFSeWClass::TNode TNFSeW_EL::GravarDadosTomador() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento("DadosTomador");
  no->AppendChild(GravarIdentificacao("IdentificacaoTomador", n.Tomador.IdentificacaoTomador));
  if (TNode c = GerarCampo(tcStr, "#1", "RazaoSocial", 1, 115, 0, n.Tomador.RazaoSocial)) no->AppendChild(std::move(c));
  if (TNode c = GerarCampo(tcStr, "#1", "NomeFantasia", 1, 115, 0, n.Tomador.NomeFantasia))
    no->AppendChild(std::move(c));
  no->AppendChild(GravarEndereco(n.Tomador.Endereco));
  no->AppendChild(GravarContato(n.Tomador.Contato));
  return no;
}

TNFSeWClass::TNode TNFSeW_EL::GravarEndereco(const TEndereco& e) {
  TNode no = NovoElemento("Endereco");
  const auto campo = [&](const char* tag, int16_t min, int16_t max, int16_t ocorrencia, const std::string& valor) {
    if (TNode c = GerarCampo(tcStr, "#1", tag, min, max, ocorrencia, valor)) no->AppendChild(std::move(c));
  };
  campo("LogradouroTipo", 1, 125, 0, e.TipoLogradouro);
  campo("Logradouro", 1, 125, 0, e.Endereco);
  campo("LogradouroNumero", 1, 10, 0, e.Numero);
  campo("LogradouroComplemento", 1, 60, 0, e.Complemento);
  campo("Bairro", 1, 60, 0, e.Bairro);
  campo("CodigoMunicipio", 7, 7, 0, FiltrarDigitos(e.CodigoMunicipio));
  campo("Municipio", 1, 100, 0, e.xMunicipio);
  campo("Uf", 2, 2, 1, e.UF);
  campo("Cep", 8, 8, 0, FiltrarDigitos(e.CEP));
  return no;
}

TNFSeWClass::TNode TNFSeW_EL::GravarContato(const TContato& c) {
  TNode no = NovoElemento("Contato");
  if (TNode t = GerarCampo(tcStr, "#1", "Telefone", 1, 11, 0, FiltrarDigitos(c.Telefone))) no->AppendChild(std::move(t));
  no->AppendChild(GerarCampo(tcStr, "#1", "Email", 1, 80, 1, c.Email));
  return no;
}

TNFSeWClass::TNode TNFSeW_EL::GravarIntermediario() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  // The service's layout names the group "IdentificacaoIntermediario": a document naming it
  // otherwise is refused by its schema, so a note with an intermediary could not be issued.
  TNode no = NovoElemento("IdentificacaoIntermediario");
  const std::string doc = FiltrarDigitos(i.Identificacao.CpfCnpj);
  if (TNode c = GerarCampo(tcStr, "#1", "RazaoSocial", 1, 115, 0, i.RazaoSocial)) no->AppendChild(std::move(c));
  no->AppendChild(GerarCampo(tcStr, "#1", "CpfCnpj", 14, 14, 1, doc));
  no->AppendChild(GerarCampo(tcStr, "#1", "IndicacaoCpfCnpj", 1, 1, 1, IndicacaoCpfCnpjEL(doc)));
  if (TNode c = GerarCampo(tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal))
    no->AppendChild(std::move(c));
  return no;
}

TNFSeWClass::TNode TNFSeW_EL::GravarServicos() {
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  TNode servicos = NovoElemento("Servicos");
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = *itens.Items(i);
    TNode no = NovoElemento("Servico");
    const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                           const rtl::Variant& valor) {
      if (TNode c = GerarCampo(tipo, "#", tag, min, max, ocorrencia, valor)) no->AppendChild(std::move(c));
    };
    campo(tcStr, "CodigoCnae", 1, 7, 0, item.CodigoCnae);
    campo(tcStr, "CodigoServico116", 1, 5, 1, AplicarFormatoItemServico(item.CodLCServ, FormatoItemListaServico));
    campo(tcStr, "CodigoServicoMunicipal", 1, 20, 1, item.CodServ);
    campo(tcDe2, "Quantidade", 1, 5, 1, item.Quantidade);
    campo(tcStr, "Unidade", 1, 20, 1, item.Unidade);
    campo(tcStr, "Descricao", 1, 255, 1, ComQuebraDoProvedor(item.Descricao));
    campo(FormatoAliq, "Aliquota", 1, 5, 1, AjustarAliquota(DivAliq100, item.Aliquota));
    campo(tcDe4, "ValorServico", 1, 15, 1, item.ValorUnitario);
    campo(tcDe4, "ValorIssqn", 1, 15, 1, item.ValorISS);
    campo(tcDe2, "ValorDesconto", 1, 15, 0, item.ValorDeducoes);
    servicos->AppendChild(std::move(no));
  }
  if (itens.Count() > kMaximoServicosEL)
    RegistrarAlerta("#", "Servico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(kMaximoServicosEL));
  return servicos;
}

TNFSeWClass::TNode TNFSeW_EL::GravarValores() {
  const TValores& v = NFSe->Servico.Valores;
  TNode no = NovoElemento("Valores");
  const auto campo = [&](const char* tag, int16_t ocorrencia, double valor) {
    if (TNode c = GerarCampo(tcDe4, "#1", tag, 1, 15, ocorrencia, valor)) no->AppendChild(std::move(c));
  };
  campo("ValorServicos", 1, v.ValorServicos);
  campo("ValorDeducoes", 0, v.ValorDeducoes);
  campo("ValorPis", 0, v.ValorPis);
  campo("ValorCofins", 0, v.ValorCofins);
  campo("ValorInss", 0, v.ValorInss);
  campo("ValorIr", 0, v.ValorIr);
  campo("ValorCsll", 0, v.ValorCsll);
  campo("ValorIss", 0, v.ValorIss);
  campo("ValorOutrasRetencoes", 0, v.OutrasRetencoes);
  campo("ValorLiquidoNfse", 0, v.ValorLiquidoNfse);
  campo("ValorIssRetido", 0, v.ValorIssRetido);
  campo("OutrosDescontos", 0, v.OutrosDescontos);
  return no;
}

}  // namespace orvo::nfse
