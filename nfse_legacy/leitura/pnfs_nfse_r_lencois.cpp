// The Lencois reader. The city answers each note with its NFS-e "Nota": the situation ("0" a
// cancelled note), the note's number, date ("aaaa-mm-dd") and validation code, the issuer with its
// address, the PAS it converted (the number the RPS was sent with, its dates), the description, the
// taker with its address, and the amounts with a point for decimals. Its RPS is a "Nota" too, told
// apart by its "PASNF": never read as an NFS-e.
#include "nfse_legacy/leitura/pnfs_nfse_r_lencois.h"

#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_comum.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_webfisco.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

// The direct children of an element's content, each by its local name with its content as written.
using TFilhosLencois = std::vector<std::pair<std::string, std::string>>;

std::string_view LencoisNomeLocal(std::string_view nome) {
  const size_t dois = nome.find(':');
  return dois == std::string_view::npos ? nome : nome.substr(dois + 1);
}

// False for a content that is not a sequence of whole elements (a cut text).
bool LencoisFilhos(std::string_view conteudo, TFilhosLencois& filhos) {
  size_t p = 0;
  while (true) {
    const size_t abre = conteudo.find('<', p);
    if (abre == std::string_view::npos) return true;
    if (conteudo.compare(abre, 9, "<![CDATA[") == 0) {
      const size_t fim = conteudo.find("]]>", abre);
      if (fim == std::string_view::npos) return false;
      p = fim + 3;
      continue;
    }
    if (conteudo.compare(abre, 2, "<?") == 0 || conteudo.compare(abre, 4, "<!--") == 0) {
      const size_t fim = conteudo.find(conteudo[abre + 1] == '?' ? "?>" : "-->", abre);
      if (fim == std::string_view::npos) return false;
      p = fim + 2;
      continue;
    }
    const size_t fecha = conteudo.find('>', abre);
    if (fecha == std::string_view::npos || conteudo[abre + 1] == '/') return false;
    const size_t fim_nome = conteudo.find_first_of(" \t\r\n/>", abre + 1);
    const std::string_view nome = conteudo.substr(abre + 1, fim_nome - abre - 1);
    if (conteudo[fecha - 1] == '/') {
      filhos.emplace_back(std::string(LencoisNomeLocal(nome)), std::string());
      p = fecha + 1;
      continue;
    }
    // The matching end tag, counting the same name opened inside.
    int profundidade = 1;
    size_t q = fecha + 1;
    size_t fim_conteudo = std::string_view::npos;
    while (profundidade > 0) {
      const size_t t = conteudo.find('<', q);
      if (t == std::string_view::npos) return false;
      // A CDATA section's text is no markup.
      if (conteudo.compare(t, 9, "<![CDATA[") == 0) {
        const size_t fim_cdata = conteudo.find("]]>", t);
        if (fim_cdata == std::string_view::npos) return false;
        q = fim_cdata + 3;
        continue;
      }
      const bool fim = conteudo.compare(t, 2, "</") == 0;
      const size_t inicio_nome = t + (fim ? 2 : 1);
      const size_t fim_nome_t = conteudo.find_first_of(" \t\r\n/>", inicio_nome);
      if (fim_nome_t == std::string_view::npos) return false;
      const size_t gt = conteudo.find('>', t);
      if (gt == std::string_view::npos) return false;
      if (conteudo.substr(inicio_nome, fim_nome_t - inicio_nome) == nome) {
        if (fim) {
          if (--profundidade == 0) fim_conteudo = t;
        } else if (conteudo[gt - 1] != '/') {
          ++profundidade;
        }
      }
      q = gt + 1;
    }
    filhos.emplace_back(std::string(LencoisNomeLocal(nome)), std::string(conteudo.substr(fecha + 1, fim_conteudo - fecha - 1)));
    p = q;
  }
}

struct TGrupoLencois {
  TFilhosLencois filhos;
  bool existe = false;

  const std::string* Bruto(std::string_view nome) const {
    for (const auto& [n, c] : filhos)
      if (n == nome) return &c;
    return nullptr;
  }
  // The element's text: its entities decoded, or the content of its CDATA section as written.
  std::string Texto(std::string_view nome) const {
    const std::string* c = Bruto(nome);
    if (c == nullptr) return {};
    const std::string t = rtl::Trim(*c);
    constexpr std::string_view abre = "<![CDATA[", fecha = "]]>";
    if (t.starts_with(abre) && t.ends_with(fecha) && t.size() >= abre.size() + fecha.size())
      return rtl::Trim(t.substr(abre.size(), t.size() - abre.size() - fecha.size()));
    return rtl::Trim(foundation::DecodificarTextoXml(*c));
  }
  TGrupoLencois Grupo(std::string_view nome) const {
    TGrupoLencois g;
    if (const std::string* c = Bruto(nome)) g.existe = LencoisFilhos(*c, g.filhos);
    return g;
  }
};

}  // namespace

std::string LerNfseLencois(const std::string& xml, TNFSe& nota) {
  TFilhosLencois raiz;
  if (!LencoisFilhos(xml, raiz)) return "a NFS-e do Lencois está cortada ou mal formada";
  TGrupoLencois documento{std::move(raiz), true};
  const TGrupoLencois n = documento.Grupo("Nota");
  if (!n.existe) return "a resposta não traz a NFS-e (Nota) do Lencois";
  if (n.Bruto("PASNF") != nullptr) return "o documento é um RPS do Lencois (PASNF), não uma NFS-e";

  static const std::regex decimal("-?[0-9]+(\\.[0-9]+)?"), digitos("[0-9]+");
  std::string falha;
  const auto valor = [&](const TGrupoLencois& g, const char* nome) -> double {
    const std::string t = g.Texto(nome);
    if (t.empty()) return 0;
    if (!std::regex_match(t, decimal)) {
      if (falha.empty()) falha = "o elemento <" + std::string(nome) + "> traz '" + t + "', que não é um valor";
      return 0;
    }
    return std::stod(t);
  };
  const auto data = [&](const TGrupoLencois& g, const char* nome, bool exigida) -> rtl::TDateTime {
    const std::string t = g.Texto(nome);
    if (t.empty() && !exigida) return 0;
    const size_t separador = t.find('T');
    rtl::TDateTime d = 0;
    if (!LerDataHoraWebFisco(t.substr(0, separador),
                             separador == std::string::npos ? std::string() : t.substr(separador + 1), d) &&
        falha.empty())
      falha = "o elemento <" + std::string(nome) + "> traz '" + t + "', que não é uma data";
    return d;
  };

  nota.Numero = n.Texto("Numero");
  if (!std::regex_match(nota.Numero, digitos))
    return "o elemento <Numero> da NFS-e traz '" + nota.Numero + "', que não é o número de uma nota";
  nota.DataEmissao = data(n, "EmissaoData", true);
  nota.CodigoVerificacao = n.Texto("CodigoValidacao");
  if (n.Texto("Situacao") == "0") {
    nota.Cancelada = snSim;
    nota.Status = srCancelado;
  } else {
    nota.Cancelada = snNao;
    nota.Status = srNormal;
  }

  const TGrupoLencois prestador = n.Grupo("Prestador");
  if (prestador.existe) {
    nota.Prestador.Cnpj = prestador.Texto("Inscricao");
    nota.PrestadorServico.IdentificacaoPrestador.Cnpj = nota.Prestador.Cnpj;
    nota.Prestador.InscricaoMunicipal = prestador.Texto("InscricaoMunicipal");
    nota.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = nota.Prestador.InscricaoMunicipal;
    nota.PrestadorServico.RazaoSocial = prestador.Texto("RazaoSocial");
    nota.PrestadorServico.NomeFantasia = prestador.Texto("NomeFantasia");
    if (prestador.Bruto("SuperSimples") != nullptr)
      nota.OptanteSimplesNacional = prestador.Texto("SuperSimples") == "0" ? snNao : snSim;
    const TGrupoLencois e = prestador.Grupo("Endereco");
    if (e.existe) {
      TEndereco& end = nota.PrestadorServico.Endereco;
      end.Endereco = e.Texto("Logradouro");
      end.Numero = e.Texto("Numero");
      end.Complemento = e.Texto("Complemento");
      end.Bairro = e.Texto("Bairro");
      end.CodigoMunicipio = e.Texto("CidadeIBGE");
      end.xMunicipio = e.Texto("Cidade");
      end.UF = e.Texto("Estado");
      end.CEP = e.Texto("Cep");
      nota.OrgaoGerador.CodigoMunicipio = end.CodigoMunicipio;
      nota.OrgaoGerador.Uf = end.UF;
    }
    const TGrupoLencois atividade = prestador.Grupo("Atividade");
    if (atividade.existe) {
      nota.Servico.ItemListaServico = atividade.Texto("Codigo");
      nota.Servico.xItemListaServico = atividade.Texto("Descricao");
      nota.Servico.CodigoMunicipio = atividade.Texto("CidadeExecucao");
    }
  }

  const TGrupoLencois pas = n.Grupo("PAS");
  if (pas.existe) {
    nota.IdentificacaoRps.Numero = pas.Texto("Numero");
    nota.IdentificacaoRps.Serie.clear();
    nota.IdentificacaoRps.Tipo = trRPS;
    nota.DataEmissaoRps = data(pas, "DataGeracao", false);
    nota.dhRecebimento = data(pas, "DataProcessamento", false);
  }
  nota.Servico.Discriminacao = n.Texto("Descricao");

  const TGrupoLencois tomador = n.Grupo("Tomador");
  if (tomador.existe) {
    TDadosTomador& t = nota.Tomador;
    t.IdentificacaoTomador.CpfCnpj = tomador.Texto("Inscricao");
    t.IdentificacaoTomador.InscricaoMunicipal = tomador.Texto("InscricaoMunicipal");
    t.RazaoSocial = tomador.Texto("Nome");
    t.Contato.Email = tomador.Texto("Email");
    const TGrupoLencois e = tomador.Grupo("Endereco");
    if (e.existe) {
      t.Endereco.CodigoMunicipio = e.Texto("CidadeIBGE");
      t.Endereco.Endereco = e.Texto("Logradouro");
      t.Endereco.Numero = e.Texto("Numero");
      t.Endereco.Complemento = e.Texto("Complemento");
      t.Endereco.Bairro = e.Texto("Bairro");
      t.Endereco.xMunicipio = e.Texto("Cidade");
      if (t.Endereco.xMunicipio.empty()) t.Endereco.xMunicipio = leitura::NomeDoMunicipio(t.Endereco.CodigoMunicipio);
      t.Endereco.UF = e.Texto("Estado");
      t.Endereco.CEP = e.Texto("Cep");
    }
  }

  TValores& v = nota.Servico.Valores;
  v.BaseCalculo = valor(n, "BaseDeCalculo");
  v.ValorIss = valor(n, "ValorISS");
  v.ValorServicos = valor(n, "ValorTotal");
  v.ValorDeducoes = valor(n, "ValorDeducao");
  v.Aliquota = valor(n, "Aliquota");
  v.ValorPis = valor(n, "ValorPIS");
  v.ValorCofins = valor(n, "ValorCOFINS");
  v.ValorIr = valor(n, "RetencaoIRRF");
  v.ValorInss = valor(n, "RetencaoINSS");
  // The withheld PIS and COFINS are the note's, as in the RPS.
  if (!n.Texto("RetencaoPIS").empty()) v.ValorPis = valor(n, "RetencaoPIS");
  if (!n.Texto("RetencaoCOFINS").empty()) v.ValorCofins = valor(n, "RetencaoCOFINS");
  v.ValorCsll = valor(n, "RetencaoCSLL");
  if (!falha.empty()) return falha;
  v.ValorLiquidoNfse = leitura::ValorLiquidoCalculado(v);
  nota.XML = xml;
  return {};
}

bool TNFSeR::LerNfseLayoutLencois() { return LerNfseLencois(Leitor.Arquivo, NFSe).empty(); }

}  // namespace orvo::nfse_legacy
