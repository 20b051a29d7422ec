#include "nfse_legacy/escrita/pnfs_nfse_w_governa.h"

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// The one Governa municipality whose file and print versions differ from the others'.
constexpr std::string_view kGovernaMunicipioVersaoPropria = "3104007";

rtl::Variant GovernaValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

// The competence as a date (dd/mm/yyyy, whatever the host's format), or else the emission date.
TDateTime GovernaCompetencia(const TNFSe& nota) {
  TDateTime data = 0;
  if (!rtl::TryStrToDateTime(nota.Competencia, data, rtl::BrazilianFormatSettings())) data = nota.DataEmissao;
  return data;
}

std::string GovernaSemBarras(std::string texto) {
  std::erase(texto, '/');
  return texto;
}

}  // namespace

std::string TNFSeW_Governa::ObterNomeArquivo() { return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_Governa::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.DecimalChar = U',';
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;
  Gerador.Prefixo = Prefixo4;

  const bool versaoPropria = nota.PrestadorServico.Endereco.CodigoMunicipio == kGovernaMunicipioVersaoPropria;
  Gerador.wGrupo("LoteRps");
  Gerador.wCampo(tcStr, "", "CodCadBic", 1, 15, 1, nota.Prestador.InscricaoMunicipal, "");
  Gerador.wCampo(tcStr, "", "VrsArq", 1, 1, 1, versaoPropria ? "4" : "1", "");
  Gerador.wCampo(tcStr, "", "ChvAcs", 30, 30, 1, nota.Prestador.ChaveAcesso, "");
  Gerador.wGrupo("Rps");
  GerarInfRps();
  Gerador.wGrupo("/Rps");
  Gerador.wGrupo("/LoteRps");

  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_Governa::GerarInfRps() {
  const TNFSe& nota = *NFSe;
  const TValores& v = nota.Servico.Valores;
  const TDadosTomador& tomador = nota.Tomador;
  const bool comRegime = !RegRecNFSeParaCodigo(nota.RegRec).empty();
  const bool versaoPropria = nota.PrestadorServico.Endereco.CodigoMunicipio == kGovernaMunicipioVersaoPropria;

  Gerador.wGrupo("InfRps");
  Gerador.Prefixo = Prefixo3;
  Gerador.wCampo(tcStr, "", "NumRps", 1, 10, 1, nota.IdentificacaoRps.Numero, "Numero do RPS");
  Gerador.wCampo(tcStr, "", "CodVer", 1, 10, 1, nota.CodigoVerificacao, "");
  Gerador.wCampo(tcStr, "", "VrsImp", 1, 1, 1, versaoPropria ? "5" : "3", "");
  Gerador.wCampo(tcStr, "", "NumDocTmd", 11, 14, 1, tomador.IdentificacaoTomador.CpfCnpj, "");
  Gerador.wCampo(tcStr, "", "InsEstTmd", 1, 20, 1, tomador.IdentificacaoTomador.InscricaoEstadual, "");
  Gerador.wCampo(tcStr, "", "TlfTmd", 1, 11, 1, tomador.Contato.Telefone, "");
  Gerador.wCampo(tcStr, "", "InsMunTmd", 1, 20, 1, tomador.IdentificacaoTomador.InscricaoMunicipal, "");
  Gerador.wCampo(tcStr, "", "NomTmd", 5, 100, 1, tomador.RazaoSocial, "");
  Gerador.wCampo(tcStr, "", "DesEndTmd", 5, 100, 1, tomador.Endereco.Endereco, "");
  Gerador.wCampo(tcStr, "", "NomBaiTmd", 1, 60, 1, tomador.Endereco.Bairro, "");
  Gerador.wCampo(tcStr, "", "NomCidTmd", 1, 60, 1, tomador.Endereco.xMunicipio, "");
  Gerador.wCampo(tcStr, "", "CodEstTmd", 2, 2, 1, tomador.Endereco.UF, "");
  Gerador.wCampo(tcStr, "", "CEPTmd", 8, 8, 1, tomador.Endereco.CEP, "");
  Gerador.wCampo(tcStr, "", "EmlTmd", 1, 50, 1, tomador.Contato.Email, "");
  Gerador.wCampo(tcStr, "", "CodAti", 4, 10, 1, nota.Servico.CodigoTributacaoMunicipio, "");
  Gerador.wCampo(tcDe2, "", "PerAlq", 1, 15, 1, rtl::Variant(v.Aliquota), "");
  if (comRegime) {
    // Sizes that fit what is written: a two-digit regime and form, a four-digit year and a
    // two-digit month (a regime without a collection form is a missing value).
    const TDateTime competencia = GovernaCompetencia(nota);
    Gerador.wCampo(tcStr, "", "RegRec", 2, 2, 2, RegRecNFSeParaCodigo(nota.RegRec), "");
    Gerador.wCampo(tcStr, "", "FrmRec", 1, 2, 1, FrmRecNFSeParaCodigo(nota.FrmRec), "");
    Gerador.wCampo(tcStr, "", "AnoCpt", 4, 4, 1, rtl::FormatDateTime("yyyy", competencia), "");
    Gerador.wCampo(tcStr, "", "MesCpt", 2, 2, 1, rtl::FormatDateTime("mm", competencia), "");
  } else {
    Gerador.wCampo(tcStr, "", "FrmTrb", 1, 2, 1, "11", "");
    Gerador.wCampo(tcStr, "", "TipRec", 1, 1, 1, nota.TipoRecolhimento, "");
  }
  Gerador.wCampo(tcStr, "", "DatEmsRps", 8, 8, 1,
                 GovernaSemBarras(rtl::FormatDateTime("yyyymmdd", nota.DataEmissao)), "");
  // The NFS-e's emission date: the element is the layout's, but no RPS has that date yet, so it
  // goes empty and is no missing value (as a required one, every note of the layout would fail).
  Gerador.wCampo(tcStr, "", "DatEmsNFSe", 0, 8, 1, "", "");
  Gerador.wCampo(tcDe2, "", "VlrDed", 1, 16, 1, GovernaValor(v.ValorDeducoes), "");
  Gerador.wCampo(tcDe2, "", "VlrDsc", 1, 16, 1, GovernaValor(v.DescontoCondicionado), "");
  Gerador.wCampo(tcDe2, "", "VlrPIS", 1, 16, 1, GovernaValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "", "VlrINSS", 1, 16, 1, GovernaValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "", "VlrCofins", 1, 16, 1, GovernaValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "VlrIR", 1, 16, 1, GovernaValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "VlrCSLL", 1, 16, 1, GovernaValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe2, "", "VlrOtrRtn", 1, 16, 1, GovernaValor(v.valorOutrasRetencoes), "");
  Gerador.wCampo(tcStr, "", "DesOtrRtn", 1, 16, 1, v.DescricaoOutrasRetencoes, "");
  if (comRegime) {
    // The place of service: the service's, or else the taker's.
    const std::string& uf = nota.Servico.UFPrestacao.empty() ? tomador.Endereco.UF : nota.Servico.UFPrestacao;
    const std::string& municipio =
        nota.Servico.CodigoMunicipio.empty() ? tomador.Endereco.CodigoMunicipio : nota.Servico.CodigoMunicipio;
    Gerador.wCampo(tcStr, "", "EstServ", 2, 2, 2, uf, "");
    Gerador.wCampo(tcStr, "", "MunSvc", 1, 7, 2, municipio, "");
    Gerador.wCampo(tcDe2, "", "VlrRep", 1, 16, 1, GovernaValor(v.ValorRepasse), "");
  }
  Gerador.wCampo(tcStr, "", "Obs", 1, 16, 1, nota.OutrasInformacoes, "");
  Gerador.Prefixo = Prefixo4;
  GerarItensRps();
  Gerador.wGrupo("/InfRps");
}

void TNFSeW_Governa::GerarItensRps() {
  Gerador.wGrupo("ItensRps");
  int sequencia = 0;
  for (const auto* itemPtr : NFSe->Servico.ItemServico) {
    const auto& item = *itemPtr;
    Gerador.wGrupo("ItemRps");
    Gerador.Prefixo = Prefixo3;
    Gerador.wCampo(tcInt, "", "SeqItem", 1, 2, 1, ++sequencia, "");
    Gerador.wCampo(tcDe2, "", "QdeSvc", 1, 9, 1, GovernaValor(item.Quantidade), "");
    Gerador.wCampo(tcDe2, "", "VlrUnt", 1, 16, 1, GovernaValor(item.ValorUnitario), "");
    Gerador.wCampo(tcStr, "", "DesSvc", 0, 100, 1, item.Descricao, "");
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo("/ItemRps");
  }
  Gerador.wGrupo("/ItensRps");
}

}  // namespace orvo::nfse_legacy
