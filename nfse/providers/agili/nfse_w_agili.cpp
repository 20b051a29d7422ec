// nfse/providers/agili/nfse_w_agili.cpp — Agili's RPS document.
#include "nfse/providers/agili/nfse_w_agili.h"

#include <charconv>

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr const char* kAtividadeCnaeAgili = "CodigoCnaeAtividadeEconomica";
constexpr const char* kAtividadeMunicipalAgili = "CodigoAtividadeEconomica";
constexpr int kMaximoServicosAgili = 10;

}  // namespace

std::string FormatarCnaeAgili(std::string_view ACodigo) {
  const std::string d = foundation::FiltrarDigitos(ACodigo);
  if (d.size() != 7) return d;
  return d.substr(0, 2) + "." + d.substr(2, 1) + "." + d.substr(3, 1) + "-" + d.substr(4, 1) + "." + d.substr(5, 2);
}

std::string FormatarItemLei116Agili(std::string_view ACodigo) {
  std::string d = foundation::FiltrarDigitos(ACodigo);
  const size_t primeiro = d.find_first_not_of('0');
  d = primeiro == std::string::npos ? "0" : d.substr(primeiro);
  if (d.size() <= 2) return d;
  return d.substr(0, d.size() - 2) + "." + d.substr(d.size() - 2);
}

void TNFSeW_Agili::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();
  const auto& params = Owner().ConfigGeral().Params;
  FpAtividadeEconomica = rtl::Trim(params.ValorParametro("NomeTagAtividadeEconomica"));
  if (FpAtividadeEconomica.empty()) FpAtividadeEconomica = kAtividadeCnaeAgili;
  FpNrOcorrCodigoCnae = params.ParamTemValor("NaoGerarTag", "CodigoCnae") ? -1 : 1;
  FpNrOcorrItemLei116 = params.ParamTemValor("NaoGerarTag", "ItemLei116") ? -1 : 1;
}

// Agili's published schema (nfse_v_1.00.xsd) is the contract of every declaration: what it has no
// place for is not written, for the city refuses the whole batch over one element it does not take.
// So the IBS/CBS amounts and rates, the NBS code, the construction work ("DadosMaterialUsado" there
// asks for the invoices of the materials, which the note does not hold) and the partner's share of
// the service are left out; the intermediary goes in "DadosIntermediario", as the schema names it.
bool TNFSeW_Agili::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  TNode raiz = NovoElemento("Rps");
  raiz->SetNamespace(Owner().ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao);
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));
  NFSe->InfID.ID = foundation::FiltrarDigitos(NFSe->IdentificacaoRps.Numero) + NFSe->IdentificacaoRps.Serie;
  rps->AppendChild(GravarDeclaracao());
  return true;
}

TNFSeWClass::TNode TNFSeW_Agili::GravarDeclaracao() {
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  IOrvoNFSeXProvider& p = Owner();
  TNode no = NovoElemento("InfDeclaracaoPrestacaoServico");
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    no->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };

  no->AppendChild(GravarIdentificacaoPrestador());
  campo(tcStr, "NfseSubstituida", 1, 15, 0, foundation::FiltrarDigitos(n.NfseSubstituida));
  no->AppendChild(GravarRps());
  no->AppendChild(GravarTomador());
  if (!n.Intermediario.RazaoSocial.empty() || !n.Intermediario.Identificacao.CpfCnpj.empty())
    no->AppendChild(GravarIntermediario());
  if (const std::string regime = p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao); !regime.empty())
    no->AppendChild(GravarCodigo("RegimeEspecialTributacao", regime));
  campo(tcStr, "OptanteSimplesNacional", 1, 1, 1, p.SimNaoToStr(n.OptanteSimplesNacional));
  campo(tcStr, "OptanteMEISimei", 1, 1, 1, p.SimNaoToStr(n.OptanteMEISimei));
  campo(tcStr, "ISSQNRetido", 1, 1, 1,
        p.SimNaoToStr(v.IssRetido == TnfseSituacaoTributaria::stRetencao ? TnfseSimNao::snSim : TnfseSimNao::snNao));
  if (v.IssRetido != TnfseSituacaoTributaria::stNormal)
    no->AppendChild(GravarCodigo("ResponsavelISSQN", p.ResponsavelRetencaoToStr(s.ResponsavelRetencao)));
  GravarAtividade(*no);
  no->AppendChild(GravarCodigo("ExigibilidadeISSQN", p.ExigibilidadeISSToStr(s.ExigibilidadeISS)));
  campo(tcStr, "BeneficioProcesso", 1, 30, 0, s.NumeroProcesso);
  if (n.OptanteMEISimei == TnfseSimNao::snNao && s.ExigibilidadeISS != TnfseExigibilidadeISS::exiIsencao) {
    TNode municipio = NovoElemento("MunicipioIncidencia");
    municipio->AppendChild(
        GerarCampo(tcStr, "#1", "CodigoMunicipioIBGE", 7, 7, 1, std::to_string(s.MunicipioIncidencia), ""));
    no->AppendChild(std::move(municipio));
  }
  campo(tcDe2, "ValorServicos", 1, 15, 1, v.ValorServicos);
  campo(tcDe2, "ValorDescontos", 1, 15, 1, v.DescontoIncondicionado);
  campo(tcDe2, "ValorPis", 1, 15, 1, v.ValorPis);
  campo(tcDe2, "ValorCofins", 1, 15, 1, v.ValorCofins);
  campo(tcDe2, "ValorInss", 1, 15, 1, v.ValorInss);
  campo(tcDe2, "ValorIrrf", 1, 15, 1, v.ValorIr);
  campo(tcDe2, "ValorCsll", 1, 15, 1, v.ValorCsll);
  campo(tcDe2, "ValorOutrasRetencoes", 1, 15, 1, v.OutrasRetencoes);
  campo(tcDe2, "ValorBaseCalculoISSQN", 1, 15, 0, v.BaseCalculo);
  campo(tcDe2, "AliquotaISSQN", 1, 5, 0, v.Aliquota);
  campo(tcDe2, "ValorISSQNCalculado", 1, 15, 0, v.ValorIss);
  if (n.OptanteSimplesNacional == TnfseSimNao::snNao && n.OptanteMEISimei == TnfseSimNao::snNao)
    campo(tcDe2, "ValorISSQNRecolher", 1, 15, 0, v.ValorIss);
  campo(tcDe2, "ValorDeducaoConstCivil", 1, 15, 1, 0.0);
  campo(tcDe2, "ValorLiquido", 1, 15, 1, v.ValorLiquidoNfse);
  campo(tcStr, "Observacao", 1, 4000, 0, n.OutrasInformacoes);
  no->AppendChild(GravarListaServico());
  campo(tcStr, "Versao", 4, 4, 1, "1.00");
  return no;
}

TNFSeWClass::TNode TNFSeW_Agili::GravarIdentificacaoPrestador() {
  const TIdentificacao& id = NFSe->Prestador.IdentificacaoPrestador;
  TNode no = NovoElemento("IdentificacaoPrestador");
  no->AppendChild(GerarCampo(tcStr, "#1", "ChaveDigital", 32, 32, 1, ChaveAcesso, ""));
  no->AppendChild(GravarCpfCnpj(id.CpfCnpj));
  no->AppendChild(GerarCampo(tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Agili::GravarRps() {
  const TIdentificacaoRps& id = NFSe->IdentificacaoRps;
  TNode no = NovoElemento("Rps");
  TNode ident = NovoElemento("IdentificacaoRps");
  ident->AppendChild(
      GerarCampo(tcStr, "#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(id.Numero), "Numero do RPS"));
  ident->AppendChild(GerarCampo(tcStr, "#1", "Serie", 1, 5, 1, id.Serie, "Serie do RPS"));
  ident->AppendChild(GerarCampo(tcStr, "#1", "Tipo", 1, 2, 1, Owner().TipoRPSToStr(id.Tipo), "Tipo do RPS"));
  no->AppendChild(std::move(ident));
  no->AppendChild(GerarCampo(tcDat, "#1", "DataEmissao", 10, 10, 1, rtl::VarFromDateTime(NFSe->DataEmissao),
                             "Data e Hora de Emissão"));
  return no;
}

TNFSeWClass::TNode TNFSeW_Agili::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  TNode no = NovoElemento("DadosTomador");
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() &&
      t.Contato.Telefone.empty() && t.Contato.Email.empty())
    return no;
  const bool exterior = t.Endereco.UF == "EX";
  if (!exterior) {
    TNode ident = NovoElemento("IdentificacaoTomador");
    ident->AppendChild(GravarCpfCnpj(t.IdentificacaoTomador.CpfCnpj));
    ident->AppendChild(
        GerarCampo(tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal, ""));
    no->AppendChild(std::move(ident));
  }
  no->AppendChild(GerarCampo(tcStr, "#1", "RazaoSocial", 1, 115, 0, t.RazaoSocial, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "LocalEndereco", 1, 1, 1, exterior ? "2" : "1", ""));
  no->AppendChild(exterior ? GravarEnderecoExterior() : GravarEndereco());
  if (!t.Contato.Telefone.empty() || !t.Contato.Email.empty()) {
    TNode contato = NovoElemento("Contato");
    contato->AppendChild(
        GerarCampo(tcStr, "#1", "Telefone", 1, 14, 0, foundation::FiltrarDigitos(t.Contato.Telefone), ""));
    contato->AppendChild(GerarCampo(tcStr, "#1", "Email", 1, 300, 0, t.Contato.Email, ""));
    no->AppendChild(std::move(contato));
  }
  no->AppendChild(
      GerarCampo(tcStr, "#1", "InscricaoEstadual", 1, 20, 0, t.IdentificacaoTomador.InscricaoEstadual, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Agili::GravarEndereco() {
  const TEndereco& e = NFSe->Tomador.Endereco;
  TNode no = NovoElemento("Endereco");
  no->AppendChild(GerarCampo(tcStr, "#1", "TipoLogradouro", 1, 120, 1, e.TipoLogradouro, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Logradouro", 1, 120, 1, e.Endereco, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Numero", 1, 10, 1, e.Numero, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Complemento", 1, 300, 0, e.Complemento, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Bairro", 1, 120, 0, e.Bairro, ""));
  TNode municipio = NovoElemento("Municipio");
  municipio->AppendChild(
      GerarCampo(tcStr, "#1", "CodigoMunicipioIBGE", 7, 7, 0, foundation::FiltrarDigitos(e.CodigoMunicipio), ""));
  municipio->AppendChild(GerarCampo(tcStr, "#1", "Descricao", 1, 300, 0, e.xMunicipio, ""));
  municipio->AppendChild(GerarCampo(tcStr, "#1", "Uf", 2, 2, 0, e.UF, ""));
  no->AppendChild(std::move(municipio));
  no->AppendChild(GravarPais(true));
  no->AppendChild(GerarCampo(tcStr, "#1", "Cep", 8, 8, 0, foundation::FiltrarDigitos(e.CEP), ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Agili::GravarEnderecoExterior() {
  TNode no = NovoElemento("EnderecoExterior");
  no->AppendChild(GerarCampo(tcStr, "#1", "Descricao", 1, 125, 0, NFSe->Tomador.Endereco.Endereco, ""));
  no->AppendChild(GravarPais(false));
  return no;
}

// The taker's country: a national address is in Brazil (1058) when the note names no country, as
// the monitor's RPS form, which has no key for it, leaves it; an address abroad by its own code.
TNFSeWClass::TNode TNFSeW_Agili::GravarPais(bool nacional) {
  const TEndereco& e = NFSe->Tomador.Endereco;
  TNode no = NovoElemento("Pais");
  const int pais = nacional && e.CodigoPais == 0 ? 1058 : e.CodigoPais;
  no->AppendChild(GerarCampo(tcInt, "#1", "CodigoPaisBacen", 4, 4, 1, pais, ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "Descricao", 1, 300, 0, e.xPais, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Agili::GravarIntermediario() {
  const TDadosIntermediario& i = NFSe->Intermediario;
  TNode no = NovoElemento("DadosIntermediario");
  TNode ident = NovoElemento("IdentificacaoIntermediario");
  ident->AppendChild(GravarCpfCnpj(i.Identificacao.CpfCnpj));
  ident->AppendChild(GerarCampo(tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal, ""));
  no->AppendChild(std::move(ident));
  no->AppendChild(GerarCampo(tcStr, "#1", "RazaoSocial", 1, 115, 0, i.RazaoSocial, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Agili::GravarCodigo(const char* AGrupo, const std::string& ACodigo) {
  TNode no = NovoElemento(AGrupo);
  no->AppendChild(GerarCampo(tcStr, "#1", "Codigo", 1, 2, 1, ACodigo, ""));
  return no;
}

void TNFSeW_Agili::GravarAtividade(dfe::TOrvoXmlNode& ADeclaracao) {
  const TDadosServico& s = NFSe->Servico;
  if (VersaoNFSe == TVersaoNFSe::ve100) {
    if (FpAtividadeEconomica == kAtividadeMunicipalAgili)
      ADeclaracao.AppendChild(
          GerarCampo(tcStr, "#1", kAtividadeMunicipalAgili, 1, 140, 0, s.CodigoTributacaoMunicipio, ""));
    else if (FpAtividadeEconomica == kAtividadeCnaeAgili)
      ADeclaracao.AppendChild(GerarCampo(tcStr, "#1", kAtividadeCnaeAgili, 1, 140, 0, FormatarCnaeAgili(s.CodigoCnae), ""));
    else
      ADeclaracao.AppendChild(GerarCampo(tcStr, "#1", "ItemLei116AtividadeEconomica", 1, 140, 0,
                                         AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico), ""));
  } else if (VersaoNFSe == TVersaoNFSe::ve101) {
    ADeclaracao.AppendChild(
        GerarCampo(tcStr, "#1", kAtividadeMunicipalAgili, 1, 140, 1, s.CodigoTributacaoMunicipio, ""));
    ADeclaracao.AppendChild(GerarCampo(tcStr, "#1", "CodigoCnae", 7, 15, 0, FormatarCnaeAgili(s.CodigoCnae), ""));
  }
}

TNFSeWClass::TNode TNFSeW_Agili::GravarListaServico() {
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  TNode lista = NovoElemento("ListaServico");
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = *itens.Items(i);
    TNode no = NovoElemento("DadosServico");
    std::string descricao = item.Descricao;
    if (!Opcoes().QuebraLinha.empty())
      descricao =
          foundation::SubstituirTextoRapido(descricao, Opcoes().QuebraLinha, Owner().ConfigGeral().QuebradeLinha);
    no->AppendChild(GerarCampo(tcStr, "#1", "Discriminacao", 1, 2000, 1, descricao, ""));
    // An item without its CNAE or its service code leaves that element out: the schema refuses it
    // empty, and "0" is no item of the service list.
    if (FpNrOcorrCodigoCnae != -1)
      no->AppendChild(GerarCampo(tcStr, "#1", "CodigoCnae", 1, 15, 0, FormatarCnaeAgili(item.CodigoCnae), ""));
    if (FpNrOcorrItemLei116 != -1 && !foundation::FiltrarDigitos(item.CodServ).empty())
      no->AppendChild(GerarCampo(tcStr, "#1", "ItemLei116", 1, 140, 0, FormatarItemLei116Agili(item.CodServ), ""));
    no->AppendChild(GerarCampo(tcDe4, "#1", "Quantidade", 1, 17, 1, item.Quantidade, ""));
    no->AppendChild(GerarCampo(tcDe2, "#1", "ValorServico", 1, 15, 1, item.ValorUnitario, ""));
    no->AppendChild(GerarCampo(tcDe2, "#1", "ValorDesconto", 1, 15, 1, item.DescontoIncondicionado, ""));
    const TDadosProfissionalParceiro& parceiro = item.DadosProfissionalParceiro;
    if (!rtl::Trim(parceiro.IdentificacaoParceiro.CpfCnpj).empty()) {
      TNode dados = NovoElemento("DadosProfissionalParceiro");
      TNode ident = NovoElemento("IdentificacaoProfissionalParceiro");
      ident->AppendChild(GravarCpfCnpj(parceiro.IdentificacaoParceiro.CpfCnpj));
      ident->AppendChild(GerarCampo(tcStr, "#1", "InscricaoMunicipal", 1, 100, 1,
                                    parceiro.IdentificacaoParceiro.InscricaoMunicipal, ""));
      dados->AppendChild(std::move(ident));
      dados->AppendChild(GerarCampo(tcStr, "#1", "RazaoSocial", 1, 120, 1, parceiro.RazaoSocial, ""));
      no->AppendChild(std::move(dados));
    }
    lista->AppendChild(std::move(no));
  }
  if (itens.Count() > kMaximoServicosAgili)
    RegistrarAlerta("#1", "DadosServico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(kMaximoServicosAgili));
  return lista;
}

}  // namespace orvo::nfse
