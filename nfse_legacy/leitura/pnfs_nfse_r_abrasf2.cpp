// The ABRASF 2.0x readers: the RPS (an outer "Rps" holding the declaration
// "InfDeclaracaoPrestacaoServico") and the NFS-e ("InfNfse" with the NFS-e values, the issuer
// and the declaration), with the provider variants of tags, dates, withholding and the values
// worked out when the document leaves them at zero.
#include <string>

#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_abrasf2.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;
using leitura::Abrasf2ProvedorEm;

// Typed reads of the current group.
struct TCamposAbrasf2 : leitura::TCamposDaLeitura {
  // G at level a, else at level b.
  bool Grupo(const char* tag, int a, int b) const { return !l.rExtrai(a, tag).empty() || !l.rExtrai(b, tag).empty(); }
  bool Grupo(const char* tag, int n) const { return !l.rExtrai(n, tag).empty(); }
};

TnfseSituacaoTributaria Abrasf2IssRetido(const TCamposAbrasf2& c, TnfseProvedor provedor = proNenhum) {
  return c.Cod("IssRetido",
               [provedor](bool& ok, std::string_view s) { return TextoParaSituacaoTributariaNFSe(ok, s, provedor); });
}

// The competence of an RPS declaration by provider.
std::string Abrasf2Competencia(const TCamposAbrasf2& c, TnfseProvedor provedor) {
  const rtl::TFormatSettings& formato = rtl::BrazilianFormatSettings();
  if (Abrasf2ProvedorEm(provedor, leitura::kAbrasf2RpsCompetenciaDataHora)) {
    return rtl::DateTimeToStr(c.Data(tcDatHor, "Competencia"), formato);
  }
  if (Abrasf2ProvedorEm(provedor, leitura::kAbrasf2RpsCompetenciaData)) {
    return rtl::DateToStr(c.Data(tcDat, "Competencia"), formato);
  }
  if (Abrasf2ProvedorEm(provedor, leitura::kAbrasf2RpsCompetenciaMesPorExtenso)) {
    const std::string lido = c.Str("Competencia");
    if (rtl::Trim(lido).empty()) return lido;
    std::string texto = lido;
    if (texto.find('-') != std::string::npos) {
      const auto parte = [&texto](size_t de, size_t n) { return de < texto.size() ? texto.substr(de, n) : std::string(); };
      texto = parte(8, 2) + "/" + parte(5, 2) + "/" + parte(0, 4);
    }
    // A competence that is no date stops the reading naming it, as the other layouts' does.
    const TDateTime data =
        leitura::ConversaoDaLeitura(c.l, "Competencia", lido, [&] { return rtl::StrToDate(texto, formato); });
    return rtl::FormatDateTime("mmmm/yyyy", data, formato);
  }
  return c.Str("Competencia");
}

// The exigibility: the layouts' "ExigibilidadeISS"; a provider with a name of its own
// ("Exigibilidade") where the schema's element is absent.
TnfseExigibilidadeISS Abrasf2Exigibilidade(const TCamposAbrasf2& c, bool nomeProprio) {
  const char* tag = "ExigibilidadeISS";
  if (nomeProprio && c.Str(tag).empty()) tag = "Exigibilidade";
  return c.Cod(tag, TextoParaExigibilidadeISSNFSe);
}

// The taker's address after its reads: the code completed, the UF of the provider when absent,
// the municipality name.
void Abrasf2CompletarTomador(TNFSe& nfse) {
  TEndereco& e = nfse.Tomador.Endereco;
  e.CodigoMunicipio = leitura::CompletarCodigoMunicipio(e.CodigoMunicipio);
  if (e.UF.empty()) e.UF = nfse.PrestadorServico.Endereco.UF;
  e.xMunicipio = leitura::NomeDoMunicipio(e.CodigoMunicipio);
}

}  // namespace

bool TNFSeR::LerRpsLayoutABRASFv2() {
  dfe::TLeitor& l = Leitor;
  const TCamposAbrasf2 c{{l}};
  TValores& valores = NFSe.Servico.Valores;

  // The declaration decides where the totals and the list of services are looked for: the
  // writers put both inside it.
  int nivelDeclaracao = 2;
  if (l.rExtrai(2, "InfDeclaracaoPrestacaoServico").empty()) {
    nivelDeclaracao = l.rExtrai(1, "InfDeclaracaoPrestacaoServico").empty() ? 0 : 1;
  }
  const std::string declaracao = l.Grupo;
  // Without a declaration the totals and the list are looked for below level 1 as it stands.
  const int nivelLista = nivelDeclaracao == 0 ? 2 : nivelDeclaracao + 1;

  // Service totals of a declaration whose services are listed: the note's, whatever each service
  // says.
  const bool totais = c.Grupo("ValoresServico", nivelLista);
  if (totais) {
    valores.ValorServicos = c.De("ValorServicos");
    valores.ValorLiquidoNfse = c.De("ValorLiquidoNfse");
    valores.ValorIss = c.De("ValorIss");
    valores.ValorPis = c.De("ValorPis");
    valores.ValorCofins = c.De("ValorCofins");
    valores.ValorInss = c.De("ValorInss");
    valores.ValorIr = c.De("ValorIr");
    valores.ValorCsll = c.De("ValorCsll");
  }
  // Service list: the first service's codes, then up to ten services appended.
  if (nivelDeclaracao != 0) l.Grupo = declaracao;
  const bool lista = c.Grupo("ListaServicos", nivelLista);
  if (lista) {
    valores.IssRetido = Abrasf2IssRetido(c);
    NFSe.Servico.ResponsavelRetencao = c.Cod("ResponsavelRetencao", TextoParaResponsavelRetencaoNFSe);
    AjustarItemListaServico();
    NFSe.Servico.CodigoMunicipio = c.Municipio({"CodigoMunicipio"});
    NFSe.Servico.CodigoPais = c.Int("CodigoPais");
    NFSe.Servico.ExigibilidadeISS = c.Cod("ExigibilidadeISS", TextoParaExigibilidadeISSNFSe);
    NFSe.Servico.MunicipioIncidencia = c.Int("MunicipioIncidencia");
    valores.Aliquota = c.Aliq("Aliquota");
    for (int n = 1; n <= 10; ++n) {
      if (l.rExtrai(nivelLista, "Servico", "", n).empty()) break;
      TItemServicoCollectionItem* item = NFSe.Servico.ItemServico.New();
      item->Descricao = c.Str("Discriminacao");
      if (!c.Grupo("Valores", nivelLista + 1)) continue;
      item->ValorServicos = c.De("ValorServicos");
      item->ValorDeducoes = c.De("ValorDeducoes");
      item->ValorIss = c.De("ValorIss");
      item->Aliquota = c.Aliq("Aliquota");
      item->BaseCalculo = c.De("BaseCalculo");
    }
    // The deductions and bases are the services' own; the values too without the totals' group.
    for (const auto& item : NFSe.Servico.ItemServico) {
      valores.ValorDeducoes += item->ValorDeducoes;
      valores.BaseCalculo += item->BaseCalculo;
      if (totais) continue;
      valores.ValorServicos += item->ValorServicos;
      valores.ValorIss += item->ValorIss;
    }
  }
  if (nivelDeclaracao == 0) return true;
  l.Grupo = declaracao;

  NFSe.Competencia = Abrasf2Competencia(c, Provedor);
  const bool adm = Abrasf2ProvedorEm(Provedor, leitura::kAbrasf2RpsCompetenciaMesPorExtenso);
  if (adm) NFSe.NaturezaOperacao = c.Cod("NaturezaOperacao", TextoParaNaturezaOperacaoNFSe);
  NFSe.RegimeEspecialTributacao = c.Cod("RegimeEspecialTributacao", TextoParaRegimeEspecialNFSe);
  c.CodSePresente(NFSe.OptanteSimplesNacional, "OptanteSimplesNacional", TextoParaSimNaoNFSe);
  c.CodSePresente(NFSe.IncentivadorCultural, adm ? "IncentivadorCultural" : "IncentivoFiscal", TextoParaSimNaoNFSe);

  // Identification of the RPS.
  if (c.Grupo("Rps", 3, 2)) {
    NFSe.DataEmissaoRps = c.Data(tcDat, "DataEmissao");
    NFSe.DataEmissao = NFSe.DataEmissaoRps;
    NFSe.Status = c.Cod("Status", TextoParaStatusRPSNFSe);
  }
  if (c.Grupo("IdentificacaoRps", 3)) {
    NFSe.IdentificacaoRps.Numero = c.Str("Numero");
    NFSe.IdentificacaoRps.Serie = c.Str("Serie");
    NFSe.IdentificacaoRps.Tipo = c.Cod("Tipo", TextoParaTipoRPSNFSe);
    NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  }

  // Service.
  if (c.Grupo("Servico", 3, 2)) {
    valores.IssRetido = Abrasf2IssRetido(c);
    NFSe.Servico.ResponsavelRetencao = c.Cod("ResponsavelRetencao", TextoParaResponsavelRetencaoNFSe);
    NFSe.Servico.CodigoCnae = c.Str("CodigoCnae");
    AjustarItemListaServico();
    NFSe.Servico.Discriminacao = c.Str("Discriminacao");
    NFSe.Servico.Descricao.clear();
    NFSe.Servico.CodigoMunicipio = c.Municipio({"CodigoMunicipio"});
    NFSe.Servico.CodigoPais = c.Int("CodigoPais");
    NFSe.Servico.ExigibilidadeISS =
        Abrasf2Exigibilidade(c, Abrasf2ProvedorEm(Provedor, leitura::kAbrasf2Exigibilidade));
    NFSe.Servico.MunicipioIncidencia = c.Int("MunicipioIncidencia");
    NFSe.Servico.CodigoTributacaoMunicipio = c.Str("CodigoTributacaoMunicipio");

    // A listed service's values are its item's, never the note's.
    if (!lista && c.Grupo("Valores", 4, 3)) {
      valores.ValorServicos = c.De("ValorServicos");
      valores.ValorDeducoes = c.De("ValorDeducoes");
      valores.ValorPis = c.De("ValorPis");
      valores.ValorIss = c.De("ValorIss");
      valores.Aliquota = c.Aliq("Aliquota");
      valores.OutrasRetencoes = c.De("OutrasRetencoes");
      valores.ValorCofins = c.De("ValorCofins");
      valores.ValorInss = c.De("ValorInss");
      valores.ValorIr = c.De("ValorIr");
      valores.ValorCsll = c.De("ValorCsll");
      valores.DescontoIncondicionado = c.Aliq("DescontoIncondicionado");
      valores.DescontoCondicionado = c.De("DescontoCondicionado");
      if (Abrasf2ProvedorEm(Provedor, leitura::kAbrasf2RpsIssRetidoPeloValorIss)) {
        valores.ValorIssRetido = valores.IssRetido == stRetencao ? c.De("ValorIss") : Currency();
      } else {
        valores.ValorIssRetido = c.De("ValorIssRetido");
      }
      if (valores.ValorLiquidoNfse == Currency()) valores.ValorLiquidoNfse = leitura::ValorLiquidoCalculado(valores);
      if (valores.BaseCalculo == Currency()) {
        valores.BaseCalculo = valores.ValorServicos - valores.ValorDeducoes - valores.DescontoIncondicionado;
      }
    }
  }

  // Provider.
  l.Grupo = declaracao;
  if (c.Grupo("Prestador", 3, 2)) {
    TIdentificacaoPrestador& id = NFSe.PrestadorServico.IdentificacaoPrestador;
    id.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    NFSe.Prestador.InscricaoMunicipal = id.InscricaoMunicipal;
    if (VersaoNFSe != ve100 && !Abrasf2ProvedorEm(Provedor, leitura::kAbrasf2RpsPrestadorPorCpfCnpj)) {
      id.Cnpj = c.Str("Cnpj");
    } else if (c.Grupo("CpfCnpj", 4, 3)) {
      id.Cnpj = c.Str("Cpf");
      if (id.Cnpj.empty()) id.Cnpj = c.Str("Cnpj");
    }
    NFSe.Prestador.Cnpj = id.Cnpj;
  }

  // Taker: the first of the four places that has it.
  const bool tomador = c.Grupo("Tomador", 3) || c.Grupo("TomadorServico", 3) || c.Grupo("Tomador", 2) ||
                       c.Grupo("TomadorServico", 2);
  if (!tomador) return true;
  TDadosTomador& t = NFSe.Tomador;
  t.RazaoSocial = c.Str("RazaoSocial");
  t.IdentificacaoTomador.InscricaoEstadual = c.Str("InscricaoEstadual");
  t.Endereco.Endereco = leitura::RuaSemGrupoAninhado(c.Str("Endereco"));
  t.Endereco.Numero = c.Str("Numero");
  t.Endereco.Complemento = c.Str("Complemento");
  t.Endereco.Bairro = c.Str("Bairro");
  t.Endereco.CodigoMunicipio = c.Municipio({"CodigoMunicipio", "Cidade", "CodigoMunicipioIBGE"});
  t.Endereco.UF = c.Str("Uf");
  if (t.Endereco.UF.empty()) t.Endereco.UF = c.Str("Estado");
  t.Endereco.CEP = c.Str("Cep");
  Abrasf2CompletarTomador(NFSe);
  t.Endereco.CodigoPais = c.Int("CodigoPais");
  if (c.Grupo("IdentificacaoTomador", 4, 3)) {
    t.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    if (c.Grupo("CpfCnpj", 5, 4)) {
      t.IdentificacaoTomador.CpfCnpj = c.Str("Cpf");
      if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = c.Str("Cnpj");
    }
  }
  if (c.Grupo("Contato", 4, 3)) {
    t.Contato.Telefone = c.Str("Telefone");
    t.Contato.Email = c.Str("Email");
  }
  return true;
}

bool TNFSeR::LerNfseLayoutABRASFv2() {
  dfe::TLeitor& l = Leitor;
  const TCamposAbrasf2 c{{l}};
  TValores& valores = NFSe.Servico.Valores;
  const rtl::TFormatSettings& formato = rtl::BrazilianFormatSettings();
  const auto em = [this](const auto& conjunto) { return Abrasf2ProvedorEm(Provedor, conjunto); };

  // NFS-e values.
  if (c.Grupo("ValoresNfse", 3)) {
    NFSe.ValoresNfse.BaseCalculo = c.De("BaseCalculo");
    NFSe.ValoresNfse.Aliquota = c.Aliq("Aliquota");
    NFSe.ValoresNfse.ValorIss = c.De("ValorIss");
    NFSe.ValoresNfse.ValorLiquidoNfse = c.De("ValorLiquidoNfse");
    if (em(leitura::kAbrasf2NfseValoresNfseNoServico)) {
      valores.BaseCalculo = c.De("BaseCalculo");
      valores.Aliquota = c.Aliq("Aliquota");
      valores.ValorIss = c.De("ValorIss");
      valores.ValorLiquidoNfse = c.De("ValorLiquidoNfse");
    }
    if (em(leitura::kAbrasf2NfseLiquidoComoValorServicos)) valores.ValorServicos = c.De("ValorLiquidoNfse");
  }

  // Issuer.
  TDadosPrestador& p = NFSe.PrestadorServico;
  const auto lerEnderecoPrestador = [&] {
    p.Endereco.Endereco = c.Str("EnderecoDescricao");
    if (p.Endereco.Endereco.empty()) p.Endereco.Endereco = leitura::RuaSemGrupoAninhado(c.Str("Endereco"));
    p.Endereco.Numero = c.Str("Numero");
    p.Endereco.Complemento = c.Str("Complemento");
    p.Endereco.Bairro = c.Str("Bairro");
    p.Endereco.CodigoMunicipio = c.Municipio({"CodigoMunicipio", "Cidade"});
    p.Endereco.UF = c.Str("Uf");
    if (p.Endereco.UF.empty()) p.Endereco.UF = c.Str("Estado");
    p.Endereco.CodigoPais = c.Int("CodigoPais");
    p.Endereco.CEP = c.Str("Cep");
  };
  if (c.Grupo("PrestadorServico", 3) || c.Grupo("DadosPrestador", 3) || c.Grupo("Prestador", 3)) {
    p.RazaoSocial = c.Str("RazaoSocial");
    p.NomeFantasia = c.Str("NomeFantasia");
    lerEnderecoPrestador();
    // "0", the empty text and texts below "0" are left as they are.
    if (p.Endereco.CodigoMunicipio > "0" && p.Endereco.CodigoMunicipio.size() < 7) {
      p.Endereco.CodigoMunicipio = leitura::CompletarCodigoMunicipio(p.Endereco.CodigoMunicipio);
    }
    p.Endereco.xMunicipio = leitura::NomeDoMunicipio(p.Endereco.CodigoMunicipio);
    if (c.Grupo("IdentificacaoPrestador", 4)) {
      p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
      p.IdentificacaoPrestador.Cnpj = c.Str("Cnpj");
      if (p.IdentificacaoPrestador.Cnpj.empty() && c.Grupo("CpfCnpj", 5)) {
        p.IdentificacaoPrestador.Cnpj = c.Str("Cpf");
        if (p.IdentificacaoPrestador.Cnpj.empty()) p.IdentificacaoPrestador.Cnpj = c.Str("Cnpj");
      }
    }
    if (c.Grupo("Contato", 4)) {
      p.Contato.Telefone = c.Str("Telefone");
      p.Contato.Email = c.Str("Email");
    }
  }
  if (c.Grupo("EnderecoPrestadorServico", 3)) {
    lerEnderecoPrestador();
    p.Endereco.CodigoMunicipio = leitura::CompletarCodigoMunicipio(p.Endereco.CodigoMunicipio);
    p.Endereco.xMunicipio = leitura::NomeDoMunicipio(p.Endereco.CodigoMunicipio);
  }
  if (c.Grupo("ContatoPrestadorServico", 3)) {
    p.Contato.Telefone = c.Str("Telefone");
    p.Contato.Email = c.Str("Email");
  }

  // Issuing body, construction, intermediary.
  if (c.Grupo("OrgaoGerador", 3)) {
    NFSe.OrgaoGerador.CodigoMunicipio = c.Str("CodigoMunicipio");
    NFSe.OrgaoGerador.Uf = c.Str("Uf");
  }
  if (c.Grupo("ConstrucaoCivil", 3)) {
    NFSe.ConstrucaoCivil.CodigoObra = c.Str("CodigoObra");
    NFSe.ConstrucaoCivil.Art = c.Str("Art");
  }
  if (c.Grupo("Intermediario", 3)) NFSe.IntermediarioServico.CpfCnpj = c.Str("Cnpj");

  // Declaration: its groups at level D, inside it or inside "InfNfse" when there is none.
  const bool comDeclaracao = c.Grupo("InfDeclaracaoPrestacaoServico", 3) || c.Grupo("DeclaracaoPrestacaoServico", 3);
  const int D = comDeclaracao ? 4 : 3;
  const std::string declaracao = l.Grupo;  // empty without a declaration

  if (em(leitura::kAbrasf2NfseListaDeServicos)) {
    NFSe.InfID.ID = rtl::VarToStr(l.rAtributo("Id="));
    if (NFSe.InfID.ID.empty()) NFSe.InfID.ID = rtl::VarToStr(l.rAtributo("id="));
  }

  if (em(leitura::kAbrasf2NfseCompetenciaAnoMes)) {
    const std::string competencia = c.Str("Competencia");
    std::string mes = competencia.size() > 4 ? competencia.substr(4, 2) : std::string();
    if (mes.size() == 1) mes.insert(0, "0");
    NFSe.Competencia = competencia.substr(0, 4) + "/" + mes;
  } else {
    NFSe.Competencia = Abrasf2Competencia(c, Provedor);
  }

  if (em(leitura::kAbrasf2NfseSimNaoPorTexto)) {
    const auto simNao = [](const std::string& s) { return s == "0" || rtl::Utf8UpperCase(s) == "SIM" ? snSim : snNao; };
    NFSe.RegimeEspecialTributacao = c.Cod("RegimeEspecialTributacao", TextoParaRegimeEspecialNFSe);
    NFSe.OptanteSimplesNacional = simNao(c.Str("OptanteSimplesNacional"));
    NFSe.IncentivadorCultural = simNao(c.Str("IncentivoFiscal"));
  } else {
    NFSe.RegimeEspecialTributacao = c.Cod("RegimeEspecialTributacao", TextoParaRegimeEspecialNFSe);
    c.CodSePresente(NFSe.OptanteSimplesNacional, "OptanteSimplesNacional", TextoParaSimNaoNFSe);
    c.CodSePresente(NFSe.IncentivadorCultural, "IncentivoFiscal", TextoParaSimNaoNFSe);
  }

  // RPS identification.
  const bool sigCorp = em(leitura::kAbrasf2NfseCompetenciaAnoMes);
  const auto lerIdentificacao = [&](bool tipoFixo) {
    NFSe.IdentificacaoRps.Numero = c.Str("Numero");
    NFSe.IdentificacaoRps.Serie = c.Str("Serie");
    NFSe.IdentificacaoRps.Tipo = tipoFixo ? trRPS : c.Cod("Tipo", TextoParaTipoRPSNFSe);
    if (NFSe.InfID.ID.empty()) {
      NFSe.InfID.ID = foundation::FiltrarDigitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
    }
  };
  const auto lerSubstituido = [&] {
    NFSe.RpsSubstituido.Numero = c.Str("Numero");
    NFSe.RpsSubstituido.Serie = c.Str("Serie");
    NFSe.RpsSubstituido.Tipo = c.Cod("Tipo", TextoParaTipoRPSNFSe);
  };
  if (!em(leitura::kAbrasf2Exigibilidade) && c.Grupo("Rps", D)) {
    const std::string emissao = c.Str("DataEmissao");
    if (sigCorp) {
      if (emissao.find('M') != std::string::npos) {
        NFSe.DataEmissaoRps = leitura::DataHoraMesPrimeiro(emissao);
      } else if (emissao.find('T') != std::string::npos) {
        NFSe.DataEmissaoRps = c.Data(tcDatHor, "DataEmissao");
      } else if (emissao.find('-') != std::string::npos) {
        NFSe.DataEmissaoRps = c.Data(tcDat, "DataEmissao");
      } else {
        NFSe.DataEmissaoRps = rtl::StrToDate(emissao, formato);
      }
    } else if (em(leitura::kAbrasf2NfseDataRpsDiaMesAno)) {
      NFSe.DataEmissaoRps = c.Data(tcDatVcto, "DataEmissao");
    } else {
      NFSe.DataEmissaoRps = c.Data(emissao.size() <= 10 ? tcDat : tcDatHor, "DataEmissao");
    }
    NFSe.Status = c.Cod("Status", TextoParaStatusRPSNFSe);
    const std::string rps = l.Grupo;
    if (c.Grupo("IdentificacaoRps", D + 1)) lerIdentificacao(sigCorp);
    l.Grupo = rps;
    if (c.Grupo("RpsSubstituido", D + 1)) lerSubstituido();
  } else {
    if (!em(leitura::kAbrasf2Exigibilidade)) l.Grupo.clear();  // the missed "Rps" left it empty
    NFSe.DataEmissaoRps = c.Data(tcDat, "DataEmissao");
    NFSe.Status = c.Cod("Status", TextoParaStatusRPSNFSe);
    if (em(leitura::kAbrasf2NfseNumeroRpsNaNota)) {
      if (c.Grupo("InfNfse", D)) NFSe.IdentificacaoRps.Numero = c.Str("NumeroRps");
    } else if (c.Grupo("IdentificacaoRps", D)) {
      lerIdentificacao(false);
    }
    if (c.Grupo("RpsSubstituido", D)) lerSubstituido();
  }
  NFSe.Cancelada = NFSe.Status == srCancelado ? snSim : snNao;

  // proCenti's withholding: an "IssRetido" anywhere under the level of the information group,
  // its responsible from the declaration's service (the writers put it there).
  if (em(leitura::kAbrasf2NfseIssRetidoCenti)) {
    const int nivel = FNivel > 0 ? FNivel : 1;
    if (c.Grupo("IssRetido", nivel)) {
      valores.IssRetido = Abrasf2IssRetido(c, proCenti);
      const std::string servico = c.Grupo("Servico", D) ? l.Grupo : std::string();
      l.Grupo = servico;
      NFSe.Servico.ResponsavelRetencao = c.Cod("ResponsavelRetencao", TextoParaResponsavelRetencaoNFSe);
    }
  }

  if (em(leitura::kAbrasf2NfseListaDeServicos)) {
    NFSe.Servico.ItemServico.Clear();
    for (int n = 1; !l.rExtrai(D, "Servico", "", n).empty(); ++n) {
      AjustarItemListaServico();
      TItemServicoCollectionItem* item = NFSe.Servico.ItemServico.New();
      valores.IssRetido = Abrasf2IssRetido(c, Provedor);
      item->Descricao = c.Str("Discriminacao");
      NFSe.Servico.CodigoMunicipio = c.Municipio({"CodigoMunicipio"});
      NFSe.Servico.ExigibilidadeISS = c.Cod("ExigibilidadeISS", TextoParaExigibilidadeISSNFSe);
      NFSe.Servico.MunicipioIncidencia = c.Int("MunicipioIncidencia");
      NFSe.Servico.CodigoCnae = c.Str("CodigoCnae");
      NFSe.Servico.CodigoTributacaoMunicipio = c.Str("CodigoTributacaoMunicipio");
      NFSe.Servico.CodigoPais = c.Int("CodigoPais");
      NFSe.Servico.NumeroProcesso = c.Str("NumeroProcesso");
      NFSe.Servico.ResponsavelRetencao = c.Cod("ResponsavelRetencao", TextoParaResponsavelRetencaoNFSe);
      if (!c.Grupo("Valores", D + 1)) continue;
      item->Quantidade = 1;
      item->ValorUnitario = c.De("ValorServicos");
      item->ValorTotal = item->ValorUnitario;
      item->ValorServicos = item->ValorUnitario;
      item->ValorDeducoes = c.De("ValorDeducoes");
      item->ValorIss = c.De("ValorIss");
      item->ValorTaxaTurismo = c.De("ValorTTS");
      item->QuantidadeDiaria = c.De("QuantDiarias");
      item->Aliquota = c.Aliq("Aliquota");
      item->BaseCalculo = c.De("BaseCalculo");
      item->DescontoIncondicionado = c.De("DescontoIncondicionado");
      item->DescontoCondicionado = c.De("DescontoCondicionado");
      item->ValorPis = c.De("ValorPis");
      item->ValorCofins = c.De("ValorCofins");
      item->ValorInss = c.De("ValorInss");
      item->ValorIr = c.De("ValorIr");
      item->ValorCsll = c.De("ValorCsll");
    }
    for (const auto& item : NFSe.Servico.ItemServico) {
      valores.ValorDeducoes += item->ValorDeducoes;
      valores.ValorPis += item->ValorPis;
      valores.ValorCofins += item->ValorCofins;
      valores.ValorIr += item->ValorIr;
      valores.ValorCsll += item->ValorCsll;
      valores.ValorInss += item->ValorInss;
    }
  } else {
    l.Grupo = declaracao;
    if (c.Grupo("Servico", D)) {
      if (!em(leitura::kAbrasf2NfseSemRetencaoNoServico)) {
        valores.IssRetido = Abrasf2IssRetido(c);
        NFSe.Servico.ResponsavelRetencao = c.Cod("ResponsavelRetencao", TextoParaResponsavelRetencaoNFSe);
      }
      if (em(leitura::kAbrasf2NfseSimNaoPorTexto)) {
        NFSe.Servico.ResponsavelRetencao = valores.IssRetido == stRetencao ? ptTomador : rtPrestador;
      }
      AjustarItemListaServico();
      NFSe.Servico.CodigoCnae = c.Str("CodigoCnae");
      NFSe.Servico.CodigoTributacaoMunicipio = c.Str("CodigoTributacaoMunicipio");
      NFSe.Servico.Discriminacao = c.Str("Discriminacao");
      NFSe.Servico.Descricao = c.Str("Descricao");
      NFSe.Servico.CodigoMunicipio = c.Municipio({"CodigoMunicipio"});
      NFSe.Servico.CodigoPais = c.Int("CodigoPais");
      NFSe.Servico.ExigibilidadeISS =
          Abrasf2Exigibilidade(c, em(leitura::kAbrasf2Exigibilidade));
      NFSe.Servico.MunicipioIncidencia = c.Int("MunicipioIncidencia");
      if (NFSe.Servico.MunicipioIncidencia == 0) NFSe.Servico.MunicipioIncidencia = c.Int("CodigoMunicipio");

      if (c.Grupo("Valores", D + 1)) {
        valores.ValorServicos = c.De("ValorServicos");
        valores.ValorDeducoes = c.De("ValorDeducoes");
        valores.ValorPis = c.De("ValorPis");
        valores.ValorCofins = c.De("ValorCofins");
        valores.ValorInss = c.De("ValorInss");
        valores.ValorIr = c.De("ValorIr");
        valores.ValorCsll = c.De("ValorCsll");
        valores.OutrasRetencoes = c.De("OutrasRetencoes");
        if (valores.ValorIss == Currency()) valores.ValorIss = c.De("ValorIss");
        if (valores.Aliquota == 0) valores.Aliquota = c.Aliq("Aliquota");
        if (valores.Aliquota == 0) valores.Aliquota = c.Aliq("AliquotaServicos");
        if (em(leitura::kAbrasf2NfseAliquotaVezesCem)) valores.Aliquota = valores.Aliquota * 100;
        if (em(leitura::kAbrasf2NfseIssRetidoPeloValorIss)) {
          valores.ValorIssRetido = valores.IssRetido == stRetencao ? c.De("ValorIss") : Currency();
        } else {
          valores.ValorIssRetido = c.De("ValorIssRetido");
        }
        valores.DescontoCondicionado = c.De("DescontoCondicionado");
        valores.DescontoIncondicionado = c.De("DescontoIncondicionado");
        if (valores.ValorIssRetido == Currency() && valores.IssRetido == stRetencao) {
          if (em(leitura::kAbrasf2NfseIssRetidoFaltanteIgualIss)) valores.ValorIssRetido = valores.ValorIss;
          if (em(leitura::kAbrasf2NfseIssRetidoFaltantePelaAliquota)) {
            valores.ValorIssRetido = valores.ValorServicos.ToDouble() * valores.Aliquota / 100;
          }
          valores.ValorIss = Currency();
        }
        if (valores.ValorLiquidoNfse == Currency()) valores.ValorLiquidoNfse = leitura::ValorLiquidoCalculado(valores);
        if (valores.BaseCalculo == Currency()) {
          valores.BaseCalculo = valores.ValorServicos - valores.ValorDeducoes - valores.DescontoIncondicionado;
        }
      }
    }
  }

  // Provider identification in the declaration.
  l.Grupo = declaracao;
  if (c.Grupo("Prestador", D)) {
    NFSe.Prestador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
    if (VersaoNFSe != ve100 && !em(leitura::kAbrasf2NfsePrestadorPorCpfCnpj)) {
      NFSe.Prestador.Cnpj = c.Str("Cnpj");
      p.IdentificacaoPrestador.Cnpj = NFSe.Prestador.Cnpj;
      p.IdentificacaoPrestador.InscricaoMunicipal = NFSe.Prestador.InscricaoMunicipal;
    } else {
      p.IdentificacaoPrestador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
      if (em(leitura::kAbrasf2NfsePrestadorRazaoSocial)) p.RazaoSocial = c.Str("RazaoSocial");
      if (c.Grupo("CpfCnpj", D + 1)) {
        p.IdentificacaoPrestador.Cnpj = c.Str("Cpf");
        if (p.IdentificacaoPrestador.Cnpj.empty()) p.IdentificacaoPrestador.Cnpj = c.Str("Cnpj");
      }
      NFSe.Prestador.Cnpj = p.IdentificacaoPrestador.Cnpj;
    }
  }

  // Taker.
  l.Grupo = declaracao;
  if (c.Grupo("TomadorServico", D) || c.Grupo("Tomador", D)) {
    TDadosTomador& t = NFSe.Tomador;
    t.RazaoSocial = c.Str("RazaoSocial");
    t.Endereco.Endereco = c.Str("EnderecoDescricao");
    if (t.Endereco.Endereco.empty()) t.Endereco.Endereco = leitura::RuaSemGrupoAninhado(c.Str("Endereco"));
    t.Endereco.Numero = c.Str("Numero");
    t.Endereco.Complemento = c.Str("Complemento");
    t.Endereco.Bairro = c.Str("Bairro");
    t.Endereco.CodigoMunicipio = c.Municipio({"CodigoMunicipio", "Cidade"});
    t.Endereco.UF = c.Str("Uf");
    if (t.Endereco.UF.empty()) t.Endereco.UF = c.Str("Estado");
    t.Endereco.CEP = c.Str("Cep");
    Abrasf2CompletarTomador(NFSe);
    const std::string grupoTomador = l.Grupo;
    if (c.Grupo("IdentificacaoTomador", D + 1)) {
      t.IdentificacaoTomador.InscricaoMunicipal = c.Str("InscricaoMunicipal");
      if (c.Grupo("CpfCnpj", D + 2)) {
        t.IdentificacaoTomador.CpfCnpj = c.Str("Cpf");
        if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = c.Str("Cnpj");
      }
    }
    l.Grupo = grupoTomador;
    if (c.Grupo("Contato", D + 1)) {
      t.Contato.Telefone = c.Str("Telefone");
      t.Contato.Email = c.Str("Email");
    }
  }

  // Service totals, replacing what the service gave.
  l.Grupo = declaracao;
  if (c.Grupo("ValoresServico", D)) {
    valores.ValorPis = c.De("ValorPis");
    valores.ValorCofins = c.De("ValorCofins");
    valores.ValorInss = c.De("ValorInss");
    valores.ValorIr = c.De("ValorIr");
    valores.ValorCsll = c.De("ValorCsll");
    valores.ValorIss = c.De("ValorIss");
    valores.ValorLiquidoNfse = c.De("ValorLiquidoNfse");
    valores.DescontoIncondicionado = c.De("DescontoIncondicionado");
    valores.DescontoCondicionado = c.De("DescontoCondicionado");
  }
  return true;
}

}  // namespace orvo::nfse_legacy
