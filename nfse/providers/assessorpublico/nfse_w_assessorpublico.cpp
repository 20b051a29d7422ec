// nfse/providers/assessorpublico/nfse_w_assessorpublico.cpp — AssessorPublico's RPS document.
#include "nfse/providers/assessorpublico/nfse_w_assessorpublico.h"

#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr int kMaximoServicosAssessorPublico = 10;

}  // namespace

bool TNFSeW_AssessorPublico::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  TNode raiz = NovoElemento("NOTA");
  dfe::TOrvoXmlNode* nota = raiz.get();
  Document().SetRoot(std::move(raiz));
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    nota->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  // The layout's dates and times are Brazilian whatever the host's settings.
  const rtl::TFormatSettings& br = rtl::BrazilianFormatSettings();
  campo(tcStr, "LOTE", 1, 15, 1, n.NumeroLote);
  campo(tcStr, "SEQUENCIA", 1, 15, 1, n.IdentificacaoRps.Numero);
  campo(tcStr, "DATAEMISSAO", 1, 10, 1, rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao, br));
  campo(tcHor, "HORAEMISSAO", 1, 10, 1, rtl::VarFromDateTime(n.DataEmissao));
  const bool fora = s.CodigoMunicipio != std::to_string(s.MunicipioIncidencia) &&
                    s.LocalPrestacao == TLocalPrestacao::lpForaMunicipio;
  campo(tcStr, "LOCAL", 1, 1, 1, fora ? "F" : "D");
  if (fora) {
    campo(tcStr, "UFFORA", 1, 1, 1, s.UFPrestacao);
    campo(tcStr, "MUNICIPIOFORA", 1, 1, 1, std::to_string(s.MunicipioIncidencia));
  }
  campo(tcInt, "SITUACAO", 1, 4, 1, n.Situacao);
  campo(tcStr, "RETIDO", 1, 1, 1, v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "S" : "N");
  campo(tcStr, "ATIVIDADE", 1, 10, 1, s.CodigoCnae);
  campo(tcDe2, "ALIQUOTAAPLICADA", 1, 5, 1, v.Aliquota);
  campo(tcDe2, "DEDUCAO", 1, 15, 1, v.ValorDeducoes);
  campo(tcDe2, "IMPOSTO", 1, 15, 1, v.valorOutrasRetencoes);
  campo(tcDe2, "RETENCAO", 1, 15, 1, v.ValorIssRetido);
  campo(tcStr, "OBSERVACAO", 1, 1000, 1, s.Discriminacao);
  const TDadosTomador& t = n.Tomador;
  campo(tcStr, "CPFCNPJ", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  campo(tcStr, "RGIE", 1, 14, 1, t.IdentificacaoTomador.InscricaoEstadual);
  campo(tcStr, "NOMERAZAO", 1, 60, 1, t.RazaoSocial);
  campo(tcStr, "NOMEFANTASIA", 1, 60, 1, t.NomeFantasia);
  campo(tcStr, "MUNICIPIO", 1, 7, 1, t.Endereco.CodigoMunicipio);
  campo(tcStr, "BAIRRO", 1, 60, 1, t.Endereco.Bairro);
  campo(tcStr, "CEP", 1, 10, 1, t.Endereco.CEP);
  campo(tcStr, "PREFIXO", 1, 10, 1, t.Endereco.TipoLogradouro);
  campo(tcStr, "LOGRADOURO", 1, 60, 1, t.Endereco.Endereco);
  campo(tcStr, "COMPLEMENTO", 1, 60, 1, t.Endereco.Complemento);
  campo(tcStr, "NUMERO", 1, 10, 1, t.Endereco.Numero);
  campo(tcStr, "EMAIL", 1, 100, 1, t.Contato.Email);
  campo(tcStr, "DENTROPAIS", 1, 1, 1, "S");
  campo(tcDatVcto, "DATAVENCIMENTO", 1, 10, 0, rtl::VarFromDateTime(n.Vencimento));
  // Each federal value, and its withholding mark when there is a value to withhold.
  const struct {
    const char* valor;
    const char* marca;
    double quantia;
  } federais[] = {{"PIS", "RETPIS", v.ValorPis},
                  {"COFINS", "RETCOFINS", v.ValorCofins},
                  {"INSS", "RETINSS", v.ValorInss},
                  {"IR", "RETIR", v.ValorIr},
                  {"CSLL", "RETCSLL", v.ValorCsll}};
  for (const auto& f : federais) {
    campo(tcDe2, f.valor, 1, 15, 1, f.quantia);
    if (f.quantia > 0) campo(tcStr, f.marca, 1, 1, 1, "S");
  }
  nota->AppendChild(GravarServicos());
  return true;
}

TNFSeWClass::TNode TNFSeW_AssessorPublico::GravarServicos() {
  TNode no = NovoElemento("SERVICOS");
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  for (int i = 0; i < static_cast<int>(itens.Count()); ++i) no->AppendChild(GravarServico(*itens.Items(i)));
  if (static_cast<int>(itens.Count()) > kMaximoServicosAssessorPublico)
    RegistrarAlerta("", "SERVICO", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoServicosAssessorPublico));
  return no;
}

TNFSeWClass::TNode TNFSeW_AssessorPublico::GravarServico(const TItemServicoCollectionItem& AItem) {
  TNode no = NovoElemento("SERVICO");
  no->AppendChild(GerarCampo(tcStr, "#1", "DESCRICAO", 1, 60, 1, AItem.Descricao, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "VALORUNIT", 1, 15, 1, AItem.ValorUnitario, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "QUANTIDADE", 1, 10, 1, AItem.Quantidade, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "DESCONTO", 1, 10, 1, AItem.DescontoIncondicionado, ""));
  return no;
}

}  // namespace orvo::nfse
