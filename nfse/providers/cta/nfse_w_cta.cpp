// nfse/providers/cta/nfse_w_cta.cpp — CTA's RPS document.
#include "nfse/providers/cta/nfse_w_cta.h"

#include "foundation/util_strings.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr int kMaximoDeServicosCTA = 5;

// The taker's kind as CTA codes it: "1" a company, "2" a person, empty for an unidentified one.
std::string TipoDoTomadorCTA(TTipoPessoa ATipo) {
  switch (ATipo) {
    case TTipoPessoa::tpPJdoMunicipio:
    case TTipoPessoa::tpPJforaMunicipio:
    case TTipoPessoa::tpPJforaPais:
      return "1";
    case TTipoPessoa::tpPF:
      return "2";
    default:
      return "";
  }
}

}  // namespace

bool TNFSeW_CTA200::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  TNode raiz = NovoElemento("Rps");
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));

  const auto grupo = [&](const char* nome) {
    TNode no = NovoElemento(nome);
    dfe::TOrvoXmlNode* p = no.get();
    rps->AppendChild(std::move(no));
    return p;
  };
  const auto campo = [&](dfe::TOrvoXmlNode* pai, TOrvoTipoCampo tipo, const char* id, const char* tag, int16_t min,
                         int16_t max, int16_t ocorrencia, const rtl::Variant& valor, const char* descricao = "") {
    pai->AppendChild(GerarCampo(tipo, id, tag, min, max, ocorrencia, valor, descricao));
  };

  dfe::TOrvoXmlNode* ident = grupo("IdentificacaoRps");
  campo(ident, tcStr, "#1", "Numero", 1, 15, 1, foundation::FiltrarDigitos(n.IdentificacaoRps.Numero),
        "Numero do RPS");
  campo(ident, tcDatHor, "#2", "DataDeEmissao", 19, 19, 1, rtl::VarFromDateTime(n.DataEmissaoRps),
        "Data e Hora de Emissão");
  campo(ident, tcStr, "#2", "Competencia", 7, 7, 1, rtl::FormatDateTime("mm-yyyy", n.Competencia));
  campo(ident, tcStr, "#2", "LocalDaPrestacao", 7, 7, 1, s.CodigoMunicipio);
  campo(ident, tcInt, "#2", "LocalDoRecolhimento", 7, 7, 1, s.MunicipioIncidencia);
  campo(ident, tcStr, "#2", "CodigoDaObra", 6, 6, 1, n.ConstrucaoCivil.CodigoObra);
  campo(ident, tcStr, "#3", "TipoDeTributacao", 1, 1, 1, Owner().TipoTributacaoRPSToStr(n.TipoTributacaoRPS));

  GravarServicos(rps);

  dfe::TOrvoXmlNode* valores = grupo("Valores");
  campo(valores, tcDe2, "#1", "ValorTotalDosServicos", 1, 15, 1, FpValorTotalDosServicos);
  campo(valores, tcDe2, "#1", "ValorDeducoes", 1, 15, 1, v.ValorDeducoes);
  campo(valores, tcDe2, "#1", "DescontoIncondicionado", 1, 15, 1, v.DescontoIncondicionado,
        "Valor Desconto Incondicionado");
  campo(valores, tcDe2, "#1", "DescontoCondicionado", 1, 15, 1, v.DescontoCondicionado, "Valor Desconto Condicionado");
  campo(valores, tcDe2, "#1", "BaseDeCalculoDoISS", 1, 15, 1, v.BaseCalculo);
  campo(valores, tcDe2, "#1", "Aliquota", 1, 5, 1, v.Aliquota, "Alíquota");
  campo(valores, tcDe2, "#1", "ValorIss", 1, 15, 1, v.ValorIss, "Valor do Imposto sobre Serviço");
  campo(valores, tcDe2, "#1", "ValorLiquidoNota", 1, 15, 1, v.ValorLiquidoNfse);
  const double carga = v.ValorLiquidoNfse > 0 ? v.ValorTotalTributos / v.ValorLiquidoNfse * 100 : 0;
  campo(valores, tcDe2, "#1", "CargaTributariaTotal", 1, 15, 1, carga);
  campo(valores, tcDe2, "#1", "ValorCargaTributariaTotal", 1, 15, 1, v.ValorTotalTributos);

  dfe::TOrvoXmlNode* info = grupo("Informacoes");
  campo(info, tcStr, "#1", "IssRetido", 1, 1, 1, Owner().SituacaoTributariaToStr(v.IssRetido),
        "Indicador de ISS Retido");
  campo(info, tcStr, "#1", "ResponsavelRecolhimento", 1, 1, 1, Owner().ResponsavelRetencaoToStr(s.ResponsavelRetencao),
        "Indicador de Responsável pela Retenção");
  campo(info, tcStr, "#1", "ItemListaServico", 1, 8, static_cast<int16_t>(NrOcorrItemListaServico),
        AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  campo(info, tcStr, "#1", "ClassificacaoCNAE", 1, 9, 1, foundation::FiltrarDigitos(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  campo(info, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");

  dfe::TOrvoXmlNode* ret = grupo("ValoresRetencoes");
  const auto retencao = [&](const char* tag, double valor, const char* descricao) {
    campo(ret, tcDe2, "#1", tag, 1, 15, 1, valor, descricao);
  };
  retencao("AliquotaPIS", v.AliquotaPis, "Alíquota");
  retencao("ValorPIS", v.ValorPis, "Valor do PIS");
  retencao("AliquotaCOFINS", v.AliquotaCofins, "Alíquota");
  retencao("ValorCOFINS", v.ValorCofins, "Valor do COFINS");
  retencao("AliquotaCSLL", v.AliquotaCsll, "Alíquota");
  retencao("ValorCSLL", v.ValorCsll, "Valor do CSLL");
  retencao("BaseCalculoINSS", v.BaseCalculo, "");
  retencao("AliquotaINSS", v.AliquotaInss, "Alíquota");
  retencao("ValorINSS", v.ValorInss, "Valor do INSS");
  retencao("AliquotaIR", v.AliquotaIr, "Alíquota");
  retencao("ValorIR", v.ValorIr, "Valor do IR");

  dfe::TOrvoXmlNode* obs = grupo("Observacoes");
  campo(obs, tcStr, "#1", "OutrasInformacoes", 1, 190, 1, n.OutrasInformacoes);

  const TDadosTomador& t = n.Tomador;
  dfe::TOrvoXmlNode* tomador = grupo("Tomador");
  campo(tomador, tcStr, "#1", "Tipo", 1, 1, 1, TipoDoTomadorCTA(t.IdentificacaoTomador.Tipo));
  campo(tomador, tcStr, "#1", "CpfCnpj", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  campo(tomador, tcStr, "#1", "InscricaoMunicipal", 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal,
        "Inscrição Municipal");
  campo(tomador, tcStr, "#1", "InscricaoEstadual", 1, 20, 1, t.IdentificacaoTomador.InscricaoEstadual,
        "Inscrição Estadual");
  campo(tomador, tcStr, "#1", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");

  const TEndereco& e = t.Endereco;
  dfe::TOrvoXmlNode* endereco = grupo("Endereco");
  campo(endereco, tcStr, "#1", "TipoLogradouro", 1, 50, 1, e.TipoLogradouro, "Logradouro");
  campo(endereco, tcStr, "#1", "Logradouro", 1, 125, 1, e.Endereco, "Logradouro");
  campo(endereco, tcStr, "#1", "Numero", 1, 10, 1, e.Numero, "Número do Logradouro");
  campo(endereco, tcStr, "#1", "Complemento", 1, 60, 1, e.Complemento, "Complemento");
  campo(endereco, tcStr, "#1", "Bairro", 1, 60, 1, e.Bairro, "Bairro");
  campo(endereco, tcStr, "#1", "CodigoMunicipio", 7, 7, 1, foundation::FiltrarDigitos(e.CodigoMunicipio),
        "Código IBGE do município");
  campo(endereco, tcStr, "#1", "Uf", 2, 2, 1, e.UF, "Sigla da UF");
  // The address of the layout is Brazil's (its municipality's IBGE code): a note naming no country,
  // as the monitor's RPS form leaves it, is in Brazil.
  campo(endereco, tcInt, "#1", "CodigoPais", 4, 4, 1, e.CodigoPais == 0 ? 1058 : e.CodigoPais, "Código do País");
  campo(endereco, tcStr, "#1", "Cep", 8, 8, 1, foundation::FiltrarDigitos(e.CEP), "CEP");
  campo(endereco, tcStr, "#1", "TelefoneContatoTomador", 1, 11, 1, foundation::FiltrarDigitos(t.Contato.Telefone),
        "Telefone");
  campo(endereco, tcStr, "#1", "EmailTomador", 1, 80, 1, t.Contato.Email, "Endereço de E-mail");
  return true;
}

void TNFSeW_CTA200::GravarServicos(dfe::TOrvoXmlNode* ARaiz) {
  FpValorTotalDosServicos = 0;
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  for (int i = 0; i < kMaximoDeServicosCTA; ++i) {
    const TItemServicoCollectionItem vazio{};
    const TItemServicoCollectionItem& item = i < itens.Count() ? *itens.Items(i) : vazio;
    const double total = item.Quantidade * item.ValorUnitario;
    FpValorTotalDosServicos += total;
    TNode grupo = NovoElemento("Servico" + std::to_string(i + 1));
    grupo->AppendChild(GerarCampo(tcInt, "#1", "QuantidadeDoItem", 1, 10, 1, item.Quantidade, ""));
    grupo->AppendChild(GerarCampo(tcStr, "#1", "DescritivoDoItem", 1, 60, 1, item.Descricao, ""));
    grupo->AppendChild(GerarCampo(tcDe2, "#1", "ValorUnitarioDoItem", 1, 15, 1, item.ValorUnitario, ""));
    grupo->AppendChild(GerarCampo(tcDe2, "#1", "ValorTotalDoItem", 1, 15, 1, total, ""));
    ARaiz->AppendChild(std::move(grupo));
  }
  if (itens.Count() > kMaximoDeServicosCTA)
    RegistrarAlerta("#1", "Servico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoDeServicosCTA));
}

}  // namespace orvo::nfse
