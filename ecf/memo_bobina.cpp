// ecf/memo_bobina.cpp — the memo roll of the fiscal printer component.
#include "ecf/memo_bobina.h"

#include <cmath>
#include <utility>

#include "ecf/ecf_utils.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

const char* const kParamsPadrao[] = {
    "[Cabecalho]",
    "LIN000=<center><b>Nome da Empresa</b></center>",
    "LIN001=<center>Nome da Rua , 1234  -  Bairro</center>",
    "LIN002=<center>Cidade  -  UF  -  99999-999</center>",
    "LIN003=<center>CNPJ: 01.234.567/0001-22    IE: 012.345.678.90</center>",
    "LIN004=<table width=100%><tr><td align=left><code>Data</code> <code>Hora</code></td><td align=right>COO: "
    "<b><code>NumCupom</code></b></td></tr></table>",
    "LIN005=<hr>",
    " ",
    "[Cabecalho_Item]",
    "LIN000=ITEM   CODIGO      DESCRICAO",
    "LIN001=QTD         x UNITARIO       Aliq     VALOR (R$)",
    "LIN002=<hr>",
    "MascaraItem=III CCCCCCCCCCCCCC DDDDDDDDDDDDDDDDDDDDDDDDDDDDDQQQQQQQQ UU x VVVVVVVVVVVVV AAAAAA TTTTTTTTTTTTT",
    " ",
    "[Rodape]",
    "LIN000=<hr>",
    "LIN001=<table width=100%><tr><td align=left><code>Data</code> <code>Hora</code></td><td align=right>Projeto "
    "Orvo: <b><code>ORVO</code></b></td></tr></table>",
    "LIN002=<center>Obrigado Volte Sempre</center>",
    "LIN003=<hr>",
    " ",
    "[Formato]",
    "Colunas=48",
    "HTML=1",
    "HTML_Title_Size=2",
    "HTML_Font=<font size=\"2\" face=\"Lucida Console\">",
    " ",
};

std::string Minusculas(const std::string& t) { return rtl::Utf8LowerCase(t); }

void TrocarTudo(std::string& texto, const std::string& de, const std::string& para) {
  for (size_t p = 0; (p = texto.find(de, p)) != std::string::npos; p += para.size()) texto.replace(p, de.size(), para);
}

// Every occurrence of `de`, found without regard to case, replaced.
void TrocarTudoSemCaixa(std::string& texto, const std::string& de, const std::string& para) {
  std::string minusculo = Minusculas(texto);
  for (size_t p = 0; (p = minusculo.find(de, p)) != std::string::npos;) {
    texto.replace(p, de.size(), para);
    minusculo.replace(p, de.size(), para);
    p += para.size();
  }
}

// Every tag removed: a "<" opens one only when a ">" follows somewhere after it.
std::string SemTags(const std::string& linha) {
  std::string r;
  for (size_t i = 0; i < linha.size();) {
    const size_t fecha = linha[i] == '<' ? linha.find('>', i + 1) : std::string::npos;
    if (fecha != std::string::npos) {
      i = fecha + 1;
    } else {
      r += linha[i++];
    }
  }
  return r;
}

std::string Valor(double v) { return foundation::FormatarNumeroBrasil(v, "#,###,##0.00"); }
std::string Tres(int64_t n) { return foundation::InteiroComZeros(n, 3); }
double Centavos(double v) { return std::nearbyint(v * 100) / 100; }
const char* const kTabela = "<table width=100%><tr>";

}  // namespace

TOrvoECFMemoBobina::TOrvoECFMemoBobina(TOrvoECFMemoNumeros Numeros) : FNumeros(std::move(Numeros)) {
  for (const char* linha : kParamsPadrao) FParams.Add(linha);
}

void TOrvoECFMemoBobina::LeParams() {
  rtl::TMemIniFile ini("orvoecfmemo.ini");
  ini.SetStrings(FParams);
  Colunas = ini.ReadInteger("Formato", "Colunas", Colunas);
  HTML = ini.ReadBool("Formato", "HTML", HTML);
  HTMLTitleSise = ini.ReadInteger("Formato", "HTML_Title_Size", HTMLTitleSise);
  HTMLFont = ini.ReadString("Formato", "HTML_Font", HTMLFont);
  MascItens = ini.ReadString("Cabecalho_Item", "MascaraItem", MascItens);
  auto modelo = [&](const char* secao) {
    std::string texto;
    for (int k = 0;; ++k) {
      const std::string linha = ini.ReadString(secao, "LIN" + Tres(k), "*FIM*");
      if (linha == "*FIM*") break;
      texto += linha + "\r\n";
    }
    return texto;
  };
  Cabecalho = modelo("Cabecalho");
  Rodape = modelo("Rodape");
  CabItens = modelo("Cabecalho_Item");
}

void TOrvoECFMemoBobina::IniciaDocumento() {
  LeParams();
  AdicionaLinhas(Cabecalho);
  Itens = 0;
  SubTotalPagto = 0;
  TotalPago = 0;
}

void TOrvoECFMemoBobina::Titulo(const std::string& Texto) {
  const std::string n = std::to_string(HTMLTitleSise);
  AdicionaLinhas("<h" + n + "><center>" + Texto + "</center></h" + n + ">");
}

std::string TOrvoECFMemoBobina::ValorDoCodigo(const std::string& nome) {
  if (nome == "data") return rtl::FormatDateTime("dd/mm/yyyy", rtl::Now(), rtl::BrazilianFormatSettings());
  if (nome == "hora") return rtl::FormatDateTime("hh:nn:ss", rtl::Now(), rtl::BrazilianFormatSettings());
  if (nome == "numcupom" || nome == "numcoo") return FNumeros.NumCupom();
  if (nome == "numserie") return FNumeros.NumSerie();
  if (nome == "numseriemfd") return FNumeros.NumSerieMFD();
  if (nome == "numecf") return FNumeros.NumECF();
  if (nome == "orvo") return "0.9.0a";
  return nome;
}

std::string TOrvoECFMemoBobina::ConverterLinha(std::string linha) {
  if (HTML) {
    const std::string fim = Minusculas(linha.size() > 9 ? linha.substr(linha.size() - 9) : linha);
    if (fim.empty() || std::string("</center></left></right></table><br><hr>").find(fim) == std::string::npos)
      linha += "<br>";
    TrocarTudo(linha, "  ", "&nbsp;&nbsp;");
    if (!linha.empty() && linha[0] == ' ') linha.replace(0, 1, "&nbsp;");
    return linha;
  }
  if (Minusculas(rtl::Trim(linha)) == "<hr>") return std::string(static_cast<size_t>(std::max(Colunas, 0)), '-') + "\r\n";
  TrocarTudo(linha, "<br>", "\r\n");
  const std::string minusculo = Minusculas(linha);
  const bool centro = minusculo.find("<center>") != std::string::npos;
  const bool tabela = minusculo.find("<tr>") != std::string::npos;
  if (tabela) {
    TrocarTudoSemCaixa(linha, "</td>", "|");
    const size_t ultima = linha.rfind('|');
    if (ultima != std::string::npos) linha.erase(ultima, 1);
  }
  linha = SemTags(linha);
  if (tabela)
    linha = foundation::JustificarNosSeparadores(linha, Colunas, "|", true);
  else if (centro)
    linha = foundation::CompletarAoCentro(linha, Colunas);
  return linha + "\r\n";
}

void TOrvoECFMemoBobina::AdicionaLinhas(std::string Texto) {
  if (Texto.empty()) return;
  TrocarTudo(Texto, "\r\n", "\n");
  TrocarTudo(Texto, "\r\n", "\n");
  TrocarTudo(Texto, "\n", "\r\n");
  // Code tags: live values in place of their names.
  for (;;) {
    const std::string minusculo = Minusculas(Texto);
    const size_t abre = minusculo.find("<code>"), fecha = minusculo.find("</code>");
    if (abre == std::string::npos || fecha == std::string::npos || fecha < abre) break;
    const std::string nome = Minusculas(Texto.substr(abre + 6, fecha - abre - 6));
    Texto.replace(abre, fecha + 7 - abre, ValorDoCodigo(nome));
  }
  std::string bloco;
  size_t inicio = 0;
  for (;;) {
    const size_t fim = Texto.find("\r\n", inicio);
    bloco += ConverterLinha(Texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    // A break at the very end ends the last line; it starts no empty one.
    if (fim == std::string::npos || fim + 2 == Texto.size()) break;
    inicio = fim + 2;
  }
  if (!HTML) {
    if (bloco.size() >= 2 && bloco.compare(bloco.size() - 2, 2, "\r\n") == 0) bloco.resize(bloco.size() - 2);
  } else if (!HTMLFont.empty()) {
    bloco = HTMLFont + bloco + "</font>";
  }
  if (MemoBobina) MemoBobina->AdicionarLinhas(bloco);
  if (OnBobinaAdicionaLinhas) OnBobinaAdicionaLinhas(bloco, Operacao);
}

void TOrvoECFMemoBobina::Item(const std::string& Codigo, const std::string& Descricao, const std::string& Aliquota,
                              double Qtd, double ValorUnitario, double ValorDescontoAcrescimo,
                              const std::string& Unidade, const std::string& TipoDescontoAcrescimo,
                              const std::string& DescontoAcrescimo, bool Arredonda) {
  Operacao = "vendeitem";
  ++Itens;
  const std::string qtd = foundation::FormatarNumeroBrasil(Qtd, Qtd == std::trunc(Qtd) ? "#######0" : "###0.000");
  const std::string unitario = foundation::FormatarNumeroBrasil(
      ValorUnitario, ValorUnitario == Centavos(ValorUnitario) ? "###,##0.00" : "##,##0.000");
  double total = Arredonda ? foundation::ArredondarNBR5891(Qtd * ValorUnitario, 2, 0.00001)
                           : static_cast<double>(foundation::TruncarCorrigido(Qtd * ValorUnitario * 100)) / 100;
  std::string linha = MascItens;
  linha = PreencheCampoDaMascara(linha, MascItens, 'I', Tres(Itens), false);
  linha = PreencheCampoDaMascara(linha, MascItens, 'C', Codigo, false);
  linha = PreencheCampoDaMascara(linha, MascItens, 'D', Descricao, false);
  linha = PreencheCampoDaMascara(linha, MascItens, 'Q', qtd, true);
  linha = PreencheCampoDaMascara(linha, MascItens, 'U', Unidade, false);
  linha = PreencheCampoDaMascara(linha, MascItens, 'V', unitario, false);
  linha = PreencheCampoDaMascara(linha, MascItens, 'A', Aliquota, false);
  linha = PreencheCampoDaMascara(linha, MascItens, 'T', foundation::FormatarNumeroBrasil(total, "###,##0.00"), true);
  std::string pedacos;
  const int largura = std::max(Colunas, 1);
  const int tamanho = rtl::Utf8Length(linha);
  for (int i = 1; i <= tamanho; i += largura) pedacos += rtl::Utf8Copy(linha, i, largura) + "\r\n";
  AdicionaLinhas(pedacos);
  if (ValorDescontoAcrescimo > 0) {
    double percentual = 0, valor = 0;
    if (!TipoDescontoAcrescimo.empty() && TipoDescontoAcrescimo[0] == '%') {
      percentual = -ValorDescontoAcrescimo;
      valor = Arredonda ? -Centavos(total * ValorDescontoAcrescimo / 100)
                        : -static_cast<double>(foundation::TruncarCorrigido(total * ValorDescontoAcrescimo)) / 100;
    } else {
      percentual = total != 0 ? -Centavos(ValorDescontoAcrescimo / total * 100) : 0;
      valor = -ValorDescontoAcrescimo;
    }
    std::string rotulo = "DESCONTO";
    if (DescontoAcrescimo != "D") {
      valor = -valor;
      percentual = -percentual;
      rotulo = "ACRESCIMO";
    }
    total = Centavos(total + valor);
    AdicionaLinhas(std::string(kTabela) + "<td align=left>" + rotulo + " " +
                   foundation::FormatarNumeroBrasil(percentual, "#0.00") + "%</td><td align=center>" +
                   foundation::FormatarNumeroBrasil(valor, "##,##0.00") + "</td><td align=right>" +
                   foundation::FormatarNumeroBrasil(total, "###,##0.00") + "</td></tr></table>");
  }
}

void TOrvoECFMemoBobina::Subtotaliza(double DescontoAcrescimo) {
  Operacao = "subtotalizanaofiscal";
  if (DescontoAcrescimo != 0) {
    AdicionaLinhas(std::string(kTabela) + "<td align=left><b>SUBTOTAL   R$</b></td><td align=right>" +
                   Valor(SubTotalPagto - DescontoAcrescimo) + "</td></tr></table>");
    AdicionaLinhas(std::string(kTabela) + "<td align=left><b>" +
                   (DescontoAcrescimo < 0 ? "Desconto " : "Acrescimo") + "  R$</b></td><td align=right>" +
                   Valor(DescontoAcrescimo) + "</td></tr></table>");
  }
  Titulo(std::string(kTabela) + "<td align=left>TOTAL  R$</td><td align=right>" + Valor(SubTotalPagto) +
         "</td></tr></table>");
  Itens = 0;
}

void TOrvoECFMemoBobina::EfetuaPagamento(const std::string& Descricao, const std::string& Observacao, double Valor_) {
  Operacao = "efetuapagamento";
  ++Itens;
  AdicionaLinhas(std::string(kTabela) + "<td align=left><b>" + Descricao + "</b></td><td align=right>" +
                 Valor(Valor_) + "</td></tr></table>");
  AdicionaLinhas(foundation::FatiarEmLinhas(Observacao, Colunas, 2));
  if (TotalPago >= SubTotalPagto) {
    if (Itens > 1)
      AdicionaLinhas(std::string(kTabela) + "<td align=left><b>S O M A  R$</b></td><td align=right>" +
                     Valor(TotalPago) + "</td></tr></table>");
    if (TotalPago > SubTotalPagto)
      Titulo(std::string(kTabela) + "<td align=left>TROCO  R$</td><td align=right>" +
             Valor(Centavos(TotalPago - SubTotalPagto)) + "</td></tr></table>");
  }
}

}  // namespace orvo::ecf
